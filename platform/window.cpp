/*
 * Forwards the calls made on a dialog control to the Qt widget behind it. Each call asks a
 * QPointer for the widget again, and Qt nulls that pointer when the widget is destroyed, so a
 * control left without one ignores commands and answers queries with fixed defaults. Sizes come in
 * two units: logical pixels from the widget, and device pixels from the GL surface once there is
 * one.
 */
#include "platform/window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <QWidget>

#include "platform/framework_constants.h"
#include "platform/gl_window.h"

struct CWnd::WidgetRef {
    QPointer<QWidget> widget;
};

CWnd::CWnd(int id, ControlKind kind, QWidget* widget)
    : m_id(id), m_kind(kind), m_widget(std::make_unique<WidgetRef>(WidgetRef{widget})) {}

CWnd::~CWnd() = default;

QWidget* CWnd::Widget() const {
    return m_widget->widget.data();
}

void CWnd::EnableWindow(bool enable) {
    if (QWidget* widget = Widget()) {
        widget->setEnabled(enable);
    }
}

bool CWnd::IsWindowEnabled() const {
    const QWidget* widget = Widget();
    return widget && widget->isEnabled();
}

void CWnd::SetCheck(int state) {
    auto* button = qobject_cast<QAbstractButton*>(Widget());
    if (!button || !button->isCheckable()) {
        return;
    }
    // An exclusive group refuses to uncheck its checked button; the program may.
    QButtonGroup* group = button->group();
    // Noted before any change, so that a group that was not exclusive to begin with is left that
    // way.
    const bool exclusive = group && group->exclusive();
    if (exclusive && state != BST_CHECKED) {
        group->setExclusive(false);
    }
    button->setChecked(state == BST_CHECKED);
    if (exclusive && state != BST_CHECKED) {
        group->setExclusive(true);
    }
}

int CWnd::GetCheck() const {
    const auto* button = qobject_cast<const QAbstractButton*>(Widget());
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

std::string CWnd::GetWindowText() const {
    const QWidget* widget = Widget();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text().toStdString();
    }
    // A widget without a "text" property gives an invalid QVariant, which converts to an empty
    // string.
    return widget ? widget->property("text").toString().toStdString() : std::string{};
}

Rect CWnd::GetClientRect() const {
    const QWidget* widget = Widget();
    return widget ? Rect{0, 0, widget->width(), widget->height()} : Rect{};
}

Rect CWnd::GetClientRectInDevicePixels() const {
    const QWidget* widget = Widget();
    if (!widget) {
        return Rect{};
    }
    if (m_surface) {
        return m_surface->PixelRect();
    }
    // QSize rounds each side to the nearest integer: 100 by 51 at a ratio of 1.5 gives 150 by 77.
    const QSize pixels = widget->size() * widget->devicePixelRatio();
    return Rect{0, 0, pixels.width(), pixels.height()};
}

void CWnd::DetachSurface() {
    if (m_surface) {
        m_surface->DetachFromControl();
    }
}

void CMenu::AppendMenu(unsigned flags, unsigned id, std::string text) {
    m_items.push_back({flags, id, std::move(text)});
}
