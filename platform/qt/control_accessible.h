// What assistive technology (a screen reader over AT-SPI) sees of a dialog's buttons, and what
// its actions do. Qt's own interface for a button toggles a check box or radio button without
// a click, so the dialog's command would never run; here every action is a click, as from the
// mouse or the keyboard.
#pragma once

class QAbstractButton;

// Marks the button, one of dialog_buttons.h, as a dialog control to be described by the
// interface here, and makes sure Qt has the interface's factory.
void DescribeToAssistiveTechnology(QAbstractButton& button);
