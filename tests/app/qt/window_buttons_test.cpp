// The caption of the fixed-size dialogs offers only the close button: the window's flags, as
// the window system (and Qt's own title bar on Wayland) reads them, ask for nothing to
// minimise or maximise, and the window's least and greatest sizes are one. Run on X and on
// Wayland.

#include <gtest/gtest.h>

#include <QWindow>
#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "platform/qt/dialog_window.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
};

void PrintTo(const DialogCase& dialogCase, std::ostream* out) {
    *out << dialogCase.name;
}

class WindowButtons : public testing::TestWithParam<DialogCase> {};

TEST_P(WindowButtons, OfferOnlyTheCloseButtonAndAFixedSize) {
    MessageBoxRecorder messages;
    const std::unique_ptr<CDialog> dialog = GetParam().make();
    RunModal(*dialog, [&] {
        QWindow* window = dialog->Window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const Qt::WindowFlags flags = window->flags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_TRUE(IsShown(*dialog));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, WindowButtons,
    testing::Values(DialogCase{"Main", [] { return std::make_unique<TestableContouraDlg>(); }},
                    DialogCase{"About", [] { return std::make_unique<CAboutDlg>(); }}),
    [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
