// The commands as a user gives them: switching filters, the cartoon option, loading in each
// mode, and the About box from its button and from the system menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/icon_position.h"
#include "platform/qt/dialog_window.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

std::vector<std::uint8_t> ViewPixels(CDialog& dialog) {
    ProcessEventsFor(120);
    const Rect view = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
    return ReadBackBuffer(view.right, view.bottom);
}

TEST(FilterChoice, RadioButtonsSwitchModesAndTheCheckedOneDoesNothing) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, false, true, true}));
        const auto gpuView = ViewPixels(dialog);

        ClickControl(dialog, IDC_GPU);  // already checked: no pass runs
        EXPECT_EQ(dialog.m_bCpuMode, 0);

        ClickControl(dialog, IDC_CPU);
        EXPECT_EQ(dialog.m_bCpuMode, 1);
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, true, false, true}));
        const GLuint result = dialog.m_nResultTexture;
        ClickControl(dialog, IDC_CPU);  // already checked: no new result texture
        EXPECT_EQ(dialog.m_nResultTexture, result);
        const auto cpuView = ViewPixels(dialog);
        EXPECT_NE(cpuView, gpuView);

        ClickControl(dialog, IDC_GPU);
        EXPECT_EQ(dialog.m_bCpuMode, 0);
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, false, true, true}));
        EXPECT_EQ(ViewPixels(dialog), gpuView);
    });
    EXPECT_TRUE(messages.Texts().empty());
}

class CartoonToggle : public testing::TestWithParam<int> {};

TEST_P(CartoonToggle, TwiceGivesBackTheSameView) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        if (GetParam() == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        const auto before = ViewPixels(dialog);
        ClickControl(dialog, IDC_CARTOON);
        EXPECT_FALSE(dialog.m_bCartoonEffect);
        EXPECT_EQ(dialog.GetDlgItem(IDC_CARTOON)->GetCheck(), BST_UNCHECKED);
        EXPECT_NE(ViewPixels(dialog), before);
        ClickControl(dialog, IDC_CARTOON);
        EXPECT_TRUE(dialog.m_bCartoonEffect);
        EXPECT_EQ(ViewPixels(dialog), before);
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, CartoonToggle, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return ModeName(info.param);
                         });

class LoadInMode : public testing::TestWithParam<int> {};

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
        const GLuint source = dialog.m_nSourceTexture, result = dialog.m_nResultTexture;
        const auto before = ViewPixels(dialog);
        files.Answer(std::nullopt);
        ClickControl(dialog, IDOK);
        EXPECT_EQ(dialog.m_nSourceTexture, source);
        EXPECT_EQ(dialog.m_nResultTexture, result);
        EXPECT_EQ(ViewPixels(dialog), before);

        files.Answer(path);
        ClickControl(dialog, IDOK);
        EXPECT_EQ(dialog.m_nImageWidth, 64);
        EXPECT_EQ(dialog.m_nImageHeight, 48);
        EXPECT_NE(ViewPixels(dialog), before);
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

std::vector<std::string> AboutBoxTexts(const std::function<void()>& open) {
    auto texts = std::make_shared<std::vector<std::string>>();
    QTimer::singleShot(100, [texts] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        texts->push_back(about->windowTitle().toStdString());
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts->push_back(label->text().toStdString());
            }
        }
        QTest::keyClick(about, Qt::Key_Return);
    });
    open();
    return *texts;
}

TEST(AboutBox, OpensFromTheButtonAndFromTheSystemMenu) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    const std::vector<std::string> expected = {"About Contoura", "Contoura, Version 1.0",
                                               "Contact: contoura@example.org"};
    RunModal(dialog, [&] {
        EXPECT_EQ(AboutBoxTexts([&] { ClickControl(dialog, IDC_ABOUT); }), expected);
        // The system menu's last item, after a separator, is the About item.
        EXPECT_EQ(AboutBoxTexts([&] {
                      QTimer::singleShot(50, [&] {
                          QMenu* menu = dialog.Window()->OpenSystemMenu();
                          ASSERT_NE(menu, nullptr);
                          ASSERT_EQ(menu->actions().size(), 3);
                          EXPECT_TRUE(menu->actions()[1]->isSeparator());
                          EXPECT_EQ(menu->actions()[2]->text().toStdString(), "&About Contoura...");
                          menu->setActiveAction(menu->actions()[2]);
                          QTest::keyClick(menu, Qt::Key_Return);
                      });
                      QTest::keyClick(dialog.Window(), Qt::Key_Space, Qt::AltModifier);
                  }),
                  expected);
        EXPECT_TRUE(dialog.Window()->isVisible());
    });
}

}  // namespace

namespace {

struct IconCase {
    int area, icon, offset;
};

void PrintTo(const IconCase& c, std::ostream* out) {
    *out << "a " << c.icon << " px icon in " << c.area << " px: offset " << c.offset;
}

class MinimisedIcon : public testing::TestWithParam<IconCase> {};

TEST_P(MinimisedIcon, IsCentredRoundingTowardZero) {
    EXPECT_EQ(CentredIconOffset(GetParam().area, GetParam().icon), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Areas, MinimisedIcon,
                         testing::Values(IconCase{35, 32, 2}, IconCase{0, 32, -15},
                                         IconCase{32, 32, 0}, IconCase{100, 32, 34}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             return "Icon" + std::to_string(info.param.icon) + "In" +
                                    std::to_string(info.param.area);
                         });

}  // namespace
