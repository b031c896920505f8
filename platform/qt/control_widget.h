// The Qt widget behind a dialog control.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/window.h"

struct CWnd::Native {
    QPointer<QWidget> widget;  // null once the dialog's window is gone
};

// The control's widget; null for a null control or once the dialog's window is gone.
inline QWidget* WidgetOf(const CWnd* control) {
    return control ? control->GetNative().widget.data() : nullptr;
}
