// The font a dialog's controls draw their texts in. The templates lay controls out in dialog
// units made for the desktop's 8-point dialog font; the sans-serif faces found on Linux are
// wider, so the font is made just small enough for every text to fit its control whole.
#pragma once

#include <QFont>
#include <vector>

class QWidget;

// A sans-serif face at the template's point size: one with the dialog font's metrics where
// the system has one.
QFont DialogFont(int pointSize);

// Gives window the largest font, up to its own size, in which each control's text fits the
// room the control leaves it, across and down.
void FitDialogFont(QWidget& window, const std::vector<QWidget*>& controls);
