// The dialog's buttons as assistive technology sees them in the program itself: role, name and
// check state, and actions that run the dialog's command as a click does. The same over the
// accessibility bus is tests/accessibility's.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>

#include "platform/qt/control_widget.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it.
QAccessibleInterface* InterfaceOf(CDialog& dialog, int controlId) {
    return QAccessible::queryAccessibleInterface(WidgetOf(dialog.GetDlgItem(controlId)));
}

// Runs the control's action and lets the posted click come; true once `done` holds.
bool DoActionUntil(QAccessibleInterface& control, const QString& action,
                   const std::function<bool()>& done) {
    // The action only posts the click and returns before the command has run, so the loop below
    // has to keep events moving.
    control.actionInterface()->doAction(action);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        ProcessEventsFor(10);
    }
    // Asked once more, so a condition met during the last round of events still counts after the
    // deadline.
    return done();
}

struct ControlCase {
    const char* name;
    int controlId;
    QAccessible::Role role;
    QString text;
};

void PrintTo(const ControlCase& control, std::ostream* out) {
    *out << control.name;
}

class AccessibleControl : public testing::TestWithParam<ControlCase> {};

TEST_P(AccessibleControl, HasItsRoleAndName) {
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        QAccessibleInterface* control = InterfaceOf(dialog, GetParam().controlId);
        // An ASSERT is needed here because the next lines use the pointer. When it fails it leaves
        // only this lambda, not the test function.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), GetParam().role);
        EXPECT_EQ(control->text(QAccessible::Name), GetParam().text);
        ASSERT_NE(control->actionInterface(), nullptr);
        // A push button offers "press", while radio buttons and check boxes offer "toggle".
        const QString main = GetParam().role == QAccessible::Button
                                 ? QAccessibleActionInterface::pressAction()
                                 : QAccessibleActionInterface::toggleAction();
        EXPECT_TRUE(control->actionInterface()->actionNames().contains(main));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleControl,
    testing::Values(ControlCase{"Cpu", IDC_CPU, QAccessible::RadioButton, "CPU"},
                    ControlCase{"Gpu", IDC_GPU, QAccessible::RadioButton, "GPU"},
                    ControlCase{"Cartoon", IDC_CARTOON, QAccessible::CheckBox, "CartoonEffect"},
                    ControlCase{"About", IDC_ABOUT, QAccessible::Button, "About"},
                    ControlCase{"Save", IDC_SAVE, QAccessible::Button, "Save"},
                    ControlCase{"Load", IDOK, QAccessible::Button, "Load BMP"}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// Each step waits for the dialog's own variable first and reads the accessible state afterwards,
// so a mark that changed without its command, or a command that left its mark behind, fails the
// test.
TEST(AccessibleToggle, RunsTheCommandAndKeepsTheMarkInStepWithTheMode) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    const QString toggle = QAccessibleActionInterface::toggleAction();
    RunModal(dialog, [&] {
        ASSERT_EQ(dialog.m_bCpuMode, 0);
        QAccessibleInterface* cartoon = InterfaceOf(dialog, IDC_CARTOON);
        // CartoonEffect is on at the start, so one toggle switches it off.
        EXPECT_TRUE(DoActionUntil(*cartoon, toggle, [&] { return !dialog.m_bCartoonEffect; }));
        EXPECT_FALSE(cartoon->state().checked);
        QAccessibleInterface* cpu = InterfaceOf(dialog, IDC_CPU);
        EXPECT_TRUE(DoActionUntil(*cpu, toggle, [&] { return dialog.m_bCpuMode == 1; }));
        EXPECT_TRUE(cpu->state().checked);
        // Choosing one radio button must clear the other, although no action was sent to it.
        EXPECT_FALSE(InterfaceOf(dialog, IDC_GPU)->state().checked);
        QAccessibleInterface* gpu = InterfaceOf(dialog, IDC_GPU);
        EXPECT_TRUE(DoActionUntil(*gpu, toggle, [&] { return dialog.m_bCpuMode == 0; }));
        EXPECT_TRUE(gpu->state().checked);
        // The dialog is back in GPU mode here, and CartoonEffect has stayed off through both mode
        // switches.
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, false, true, false}));
    });
    EXPECT_TRUE(messages.Texts().empty());
}

// One way of working a control, as a user does.
enum class Input { Mouse, Keyboard, AssistiveTechnology };

// Only starts the input and does not wait for its effect, since the accessibility action posts its
// click. Callers must process events until the state they expect is there.
void Work(CDialog& dialog, int controlId, Input input) {
    switch (input) {
        case Input::Mouse:
            ClickControl(dialog, controlId);
            break;
        case Input::Keyboard:
            // Space works the control that has the focus, so the focus is moved there before the
            // key is sent.
            FocusControl(dialog, controlId);
            QTest::keyClick(WidgetOf(dialog.GetDlgItem(controlId)), Qt::Key_Space);
            break;
        case Input::AssistiveTechnology:
            // Toggle fits the radio button and the check box used here. A push button such as
            // "About" offers the press action instead.
            InterfaceOf(dialog, controlId)
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::toggleAction());
            break;
    }
}

struct InputCase {
    const char* name;
    Input input;
};

void PrintTo(const InputCase& input, std::ostream* out) {
    *out << input.name;
}

class EveryInput : public testing::TestWithParam<InputCase> {};

// From the GPU filter with CartoonEffect on, as the dialog starts: CPU, then CartoonEffect.
TEST_P(EveryInput, SwitchesTheModeAndTheCartoonOptionWithTheirMarks) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ASSERT_EQ(dialog.m_bCpuMode, 0);
        // Fixed once, before the first input, so both waits share the same 20 seconds: if the
        // first takes 15, the second has 5 left.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto waitFor = [&](const std::function<bool()>& done) {
            // The condition is tested before the first wait, so an input that has already taken
            // effect costs no time.
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                ProcessEventsFor(10);
            }
            return done();
        };
        Work(dialog, IDC_CPU, GetParam().input);
        // The mode switch is waited for before the next input is sent, so the two commands cannot
        // overlap. EXPECT lets the CartoonEffect step run even when the switch did not come.
        EXPECT_TRUE(waitFor([&] { return dialog.m_bCpuMode == 1; })) << "no switch to the CPU";
        Work(dialog, IDC_CARTOON, GetParam().input);
        EXPECT_TRUE(waitFor([&] { return !dialog.m_bCartoonEffect; })) << "CartoonEffect is on";
        // Compared with the end of the toggle test above, only the third and fourth values trade
        // places: that test ends in GPU mode, this one in CPU mode, both with CartoonEffect off.
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, true, false, false}));
    });
    EXPECT_TRUE(messages.Texts().empty());
}

// All three inputs must reach the same end state, so a kind of input that changes the mode without
// its mark, or the reverse, fails under its own name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, EveryInput,
    testing::Values(InputCase{"Mouse", Input::Mouse}, InputCase{"Keyboard", Input::Keyboard},
                    InputCase{"AssistiveTechnology", Input::AssistiveTechnology}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
