#include "platform/qt/control_accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr const char* kDialogControl = "contouraDialogControl";

// A radio button of an exclusive group is announced as a radio button whether or not Qt's own
// auto-exclusivity is on (the group, not the parent, keeps the buttons exclusive here).
QAccessible::Role RoleOf(const QAbstractButton& button) {
    if (qobject_cast<const QRadioButton*>(&button)) {
        return QAccessible::RadioButton;
    }
    if (qobject_cast<const QCheckBox*>(&button)) {
        return QAccessible::CheckBox;
    }
    return QAccessible::Button;
}

// The text as shown: "&&" stands for one ampersand, a single one marks the mnemonic.
QString ShownText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                shown += u'&';
                ++i;
            }
            continue;
        }
        shown += text[i];
    }
    return shown;
}

class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, RoleOf(*button)) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            return ShownText(Button()->text());
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QAbstractButton* button = Button();
        if (button->isCheckable()) {
            state.checkable = true;
            state.checked = button->isChecked();
        }
        state.pressed = button->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            state.defaultButton = push->isDefault();
        }
        return state;
    }

    QStringList actionNames() const override {
        // A check box's or radio button's one action toggles it; a push button's presses it.
        const QString main = Button()->isCheckable() ? toggleAction() : pressAction();
        return QStringList{main} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        QAbstractButton* button = Button();
        if ((action == toggleAction() || action == pressAction()) && button->isEnabled()) {
            // A click, as from the mouse: it runs the control's command, and a radio button
            // already checked stays checked. Posted, so that the bus has its answer before a
            // command opens a modal box.
            QMetaObject::invokeMethod(
                button,
                [target = QPointer<QAbstractButton>(button)] {
                    if (target && target->isEnabled()) {
                        target->click();
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == toggleAction() || action == pressAction()) {
            return {};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* ControlAccessibleFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && button->property(kDialogControl).toBool()) {
        return new ControlAccessible(button);
    }
    return nullptr;
}

}  // namespace

void DescribeToAssistiveTechnology(QAbstractButton& button) {
    // Qt keeps one of each factory, and forgets them all with the application object.
    QAccessible::installFactory(ControlAccessibleFactory);
    button.setProperty(kDialogControl, true);
}
