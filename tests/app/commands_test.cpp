// The commands as a user gives them: switching filters, the cartoon option, loading in each
// mode, and the About box from its button and from the system menu.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/icon_position.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

// Goes from GPU to CPU and back, clicking each checked button once more on the way. Views are read
// after the next frame, so each comparison sees what was drawn after the click and not an older
// frame.
TEST(FilterChoice, RadioButtonsSwitchModesAndTheCheckedOneDoesNothing) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        // Between the modes only the third and fourth flags change: false and true in GPU mode,
        // true and false in CPU mode.
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, false, true, true}));
        const auto gpuView = ReadViewAfterNextFrame(dialog);

        ClickControl(dialog, IDC_GPU);  // already checked: no pass runs
        EXPECT_EQ(dialog.m_bCpuMode, 0);

        ClickControl(dialog, IDC_CPU);
        EXPECT_EQ(dialog.m_bCpuMode, 1);
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, true, false, true}));
        const GLuint result = dialog.m_nResultTexture;
        ClickControl(dialog, IDC_CPU);  // already checked: no new result texture
        EXPECT_EQ(dialog.m_nResultTexture, result);
        const auto cpuView = ReadViewAfterNextFrame(dialog);
        // The two filters must give different pictures; otherwise the comparison at the end would
        // hold even if switching did nothing.
        EXPECT_NE(cpuView, gpuView);

        ClickControl(dialog, IDC_GPU);
        EXPECT_EQ(dialog.m_bCpuMode, 0);
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, false, true, true}));
        // Going back must reproduce the first GPU view exactly, so nothing of the CPU pass may
        // linger in it.
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), gpuView);
    });
    EXPECT_TRUE(messages.Texts().empty());
}

// The parameter is the value m_bCpuMode should have: 0 for GPU, 1 for CPU.
class CartoonToggle : public testing::TestWithParam<int> {};

// The effect is on when the dialog opens, so the first click turns it off and the second turns it
// on again. The check in between that the view changed matters: a box with no effect on the
// picture would pass the last comparison.
TEST_P(CartoonToggle, TwiceGivesBackTheSameView) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        // The dialog opens in GPU mode, so only the CPU case needs a click to get there.
        if (GetParam() == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        const auto before = ReadViewAfterNextFrame(dialog);
        ClickControl(dialog, IDC_CARTOON);
        EXPECT_FALSE(dialog.m_bCartoonEffect);
        EXPECT_EQ(dialog.GetDlgItem(IDC_CARTOON)->GetCheck(), BST_UNCHECKED);
        EXPECT_NE(ReadViewAfterNextFrame(dialog), before);
        ClickControl(dialog, IDC_CARTOON);
        EXPECT_TRUE(dialog.m_bCartoonEffect);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), before);
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, CartoonToggle, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return ModeName(info.param);
                         });

class LoadInMode : public testing::TestWithParam<int> {};

// Loads twice in one session, first cancelled and then answered with a file, so the same starting
// view serves as the reference for both.
TEST_P(LoadInMode, CancelChangesNothingAndAFileChangesThePictureAndThePass) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("picture.bmp");
    SavePicture(RandomPicture(64, 48, 9), path);
    RunModal(dialog, [&] {
        if (GetParam() == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        // Read after the mode switch, so that the cancelled load is the only command between these
        // values and the checks on them.
        const GLuint source = dialog.m_nSourceTexture, result = dialog.m_nResultTexture;
        const auto before = ReadViewAfterNextFrame(dialog);
        // An answer without a path plays the user's Cancel.
        files.Answer(std::nullopt);
        ClickControl(dialog, IDOK);
        EXPECT_EQ(dialog.m_nSourceTexture, source);
        EXPECT_EQ(dialog.m_nResultTexture, result);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), before);

        files.Answer(path);
        ClickControl(dialog, IDOK);
        EXPECT_EQ(dialog.m_nImageWidth, 64);
        EXPECT_EQ(dialog.m_nImageHeight, 48);
        EXPECT_NE(ReadViewAfterNextFrame(dialog), before);
        // GL reports program 0 when none is in use, so any other value shows that a shader program
        // is still bound after the load. Only the GPU case makes this demand.
        if (GetParam() == 0) {
            GLint program = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &program);
            EXPECT_NE(program, 0);
        }
    });
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Modes, LoadInMode, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return ModeName(info.param);
                         });

TEST(AboutBox, OpensFromTheButtonAndFromTheSystemMenu) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    // The window title comes first, then the two static texts in template order; the OK button's
    // text is not among them.
    const std::vector<std::string> expected = {"About Contoura", "Contoura, Version 1.0",
                                               "Contact: contoura@example.org"};
    RunModal(dialog, [&] {
        EXPECT_EQ(TextsOfModalOpenedBy(dialog, [&] { ClickControl(dialog, IDC_ABOUT); }), expected);
        // The system menu's last item, after a separator, is the About item, appended once to
        // the window system's own items.
        const std::vector<SystemMenuItem> items = SystemMenuItems(dialog);
        // Must hold before the iterator arithmetic below: two items are taken from the end, and at
        // least one of the window system's own has to remain before them.
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(std::vector(items.end() - 2, items.end()),
                  (std::vector<SystemMenuItem>{{"-", 0}, {"&About Contoura...", IDM_ABOUT}}));
        // Looks at everything before the last two items, so a second About item added further up
        // would be found.
        EXPECT_TRUE(std::none_of(items.begin(), items.end() - 2,
                                 [](const SystemMenuItem& item) { return item.id == IDM_ABOUT; }));
        EXPECT_TRUE(std::any_of(items.begin(), items.end() - 2,
                                [](const SystemMenuItem& item) { return item.id == SC_CLOSE; }));
        EXPECT_EQ(TextsOfModalOpenedBy(dialog, [&] { ChooseFromSystemMenu(dialog, IDM_ABOUT); }),
                  expected);
        // Closing the About box, opened twice by now, must leave the main dialog open.
        EXPECT_TRUE(IsShown(dialog));
    });
}

}  // namespace

namespace {

struct IconCase {
    int area, icon, offset;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const IconCase& c, std::ostream* out) {
    *out << "a " << c.icon << " px icon in " << c.area << " px: offset " << c.offset;
}

class MinimisedIcon : public testing::TestWithParam<IconCase> {};

// The expected offsets fit (area - icon + 1) / 2 in integer division, which drops the fraction
// toward zero. For 35 and 32 that is 4 / 2 = 2, and for 100 and 32 it is 69 / 2 = 34. An area of 0
// gives -31 / 2 = -15, where rounding down would give -16.
TEST_P(MinimisedIcon, IsCentredRoundingTowardZero) {
    EXPECT_EQ(CentredIconOffset(GetParam().area, GetParam().icon), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Areas, MinimisedIcon,
                         testing::Values(IconCase{35, 32, 2}, IconCase{0, 32, -15},
                                         IconCase{32, 32, 0}, IconCase{100, 32, 34}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             // Icon size and area together name the test, for example Icon32In35,
                             // so two cases may not share both numbers.
                             return "Icon" + std::to_string(info.param.icon) + "In" +
                                    std::to_string(info.param.area);
                         });

}  // namespace
