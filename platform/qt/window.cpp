/*
 * Carries out the operations of controls and menus on Qt widgets. Each CWnd call asks WidgetOf for
 * its widget and, when there is none, does nothing or returns an empty or off value. A control
 * with a surface attached takes its pixel size from that surface.
 */
#include "platform/window.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "platform/framework_constants.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/gl_surface.h"

CWnd::CWnd(int id, ControlKind kind, std::unique_ptr<Native> native)
    : m_id(id), m_kind(kind), m_native(std::move(native)) {}

CWnd::~CWnd() = default;

void CWnd::EnableWindow(bool enable) {
    if (QWidget* widget = WidgetOf(this)) {
        widget->setEnabled(enable);
    }
}

bool CWnd::IsWindowEnabled() const {
    const QWidget* widget = WidgetOf(this);
    // Qt also reports a widget as disabled while a parent of it is disabled.
    return widget && widget->isEnabled();
}

void CWnd::SetCheck(int state) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(this));
    if (!button || !button->isCheckable()) {
        return;
    }
    // An exclusive group refuses to uncheck its checked button; the program may.
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    // The group is made non-exclusive just for the change and restored after it, so later clicks
    // still leave one button checked. Checking needs no such step, as the group itself unchecks
    // the other button.
    if (exclusive && state != BST_CHECKED) {
        group->setExclusive(false);
    }
    button->setChecked(state == BST_CHECKED);
    if (exclusive && state != BST_CHECKED) {
        group->setExclusive(true);
    }
}

int CWnd::GetCheck() const {
    const auto* button = qobject_cast<const QAbstractButton*>(WidgetOf(this));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

std::string CWnd::GetWindowText() const {
    const QWidget* widget = WidgetOf(this);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text().toStdString();
    }
    // Widgets other than buttons are read through their Qt property named "text"; one without it
    // gives an empty string.
    return widget ? widget->property("text").toString().toStdString() : std::string{};
}

Rect CWnd::GetClientRect() const {
    const QWidget* widget = WidgetOf(this);
    return widget ? Rect{0, 0, widget->width(), widget->height()} : Rect{};
}

// Unlike GetClientRect, which is in Qt's logical units, this counts physical pixels.
Rect CWnd::GetClientRectInDevicePixels() const {
    const QWidget* widget = WidgetOf(this);
    if (!widget) {
        return Rect{};
    }
    if (m_surface) {
        return m_surface->PixelRect();
    }
    // QSize rounds each product to the nearest integer: 101 by 50 at a ratio of 1.5 gives 152 by
    // 75.
    const QSize pixels = widget->size() * widget->devicePixelRatio();
    return Rect{0, 0, pixels.width(), pixels.height()};
}

void CWnd::DetachSurface() {
    if (m_surface) {
        m_surface->DetachFromControl();
    }
}

// Qt draws the dialog's menu itself from the items.
struct CMenu::Native {};

// These members are defined after Native, since the unique_ptr needs the complete type to delete
// it.
CMenu::CMenu() = default;
CMenu::CMenu(std::unique_ptr<Native> native) : m_native(std::move(native)) {}
CMenu::~CMenu() = default;
CMenu::CMenu(CMenu&&) noexcept = default;
CMenu& CMenu::operator=(CMenu&&) noexcept = default;

void CMenu::AppendMenu(unsigned flags, unsigned id, std::string text) {
    m_items.push_back({flags, id, std::move(text)});
}
