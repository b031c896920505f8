// Pictures dropped onto the main dialog: the first local file is loaded as Load BMP loads it
// and the current mode's pass runs; drags that carry no local file, or arrive while a box is
// open over the dialog, are refused quietly.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <fstream>

#include "platform/qt/dialog_window.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/drop_driver.h"
#include "tests/support/qt/modal_window.h"
#include "tests/support/temp_path.h"

namespace {

// What the view shows after the picture was opened with Load BMP in this mode.
std::vector<std::uint8_t> ViewAfterLoadBmp(const std::filesystem::path& path, int cpuMode) {
    // The objects here are all local, so this dialog has closed before the caller opens its own,
    // and the two share no state.
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    std::vector<std::uint8_t> view;
    RunModal(dialog, [&] {
        // In mode 0 nothing is clicked and the dialog stays in the mode it starts in.
        if (cpuMode == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        // The answer has to be in place before the click, because the click is what asks for a
        // file.
        files.Answer(path);
        ClickControl(dialog, IDOK);
        view = ReadViewAfterNextFrame(dialog);
    });
    EXPECT_TRUE(messages.Texts().empty());
    return view;
}

QUrl FileUrl(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// The parameter is the value m_bCpuMode must have before and after the drop: 0 as the dialog
// starts, 1 once the CPU button is clicked.
class DroppingAPicture : public testing::TestWithParam<int> {};

TEST_P(DroppingAPicture, LoadsItAsLoadBmpDoesAndRunsTheCurrentPass) {
    const int cpuMode = GetParam();
    const auto path = UniqueTempPath("dropped.png");
    const TestPicture picture = RandomPicture(96, 64, 21);
    SavePicture(picture, path);
    // The same file goes through Load BMP in a dialog of its own first; what that view showed is
    // the reference for the drop.
    const auto expectedView = ViewAfterLoadBmp(path, cpuMode);

    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        if (cpuMode == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        // If both ways of loading left the view alone, after would still equal expectedView; the
        // comparison with this earlier view rules that out.
        const auto before = ReadViewAfterNextFrame(dialog);
        const DropOutcome outcome = DragAndDrop(dialog, *UrlData({FileUrl(path)}), IDC_DISPLAY);
        EXPECT_TRUE(outcome.dragAccepted);
        EXPECT_TRUE(outcome.dropAccepted);
        EXPECT_EQ(dialog.m_bCpuMode, cpuMode);
        ASSERT_EQ(dialog.m_nImageWidth, 96);
        ASSERT_EQ(dialog.m_nImageHeight, 64);
        // PNG is lossless, so the texture can be compared byte for byte with the generated pixels.
        EXPECT_EQ(ReadTexture(dialog.m_nSourceTexture, 96, 64), picture.pixels);
        const auto after = ReadViewAfterNextFrame(dialog);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, expectedView);
    });
    // A failed ASSERT inside the lambda returns from the lambda alone, not from the test body, so
    // the checks and the file's removal stay out here.
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Modes, DroppingAPicture, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return ModeName(info.param);
                         });

// Which of the dropped items is loaded: the first local file, wherever the drop lands.
struct DroppedItemsCase {
    const char* name;
    // An item containing "://" is passed on as a URL and no file is written for it. Any other name
    // must start with the picture's width, as in "17.png".
    std::vector<const char*> items;  // file names of temporary pictures, or whole URLs
    int overControlId;
    int loadedWidth;  // the picture's width tells which file was loaded
};

class DroppingSeveralItems : public testing::TestWithParam<DroppedItemsCase> {};

TEST_P(DroppingSeveralItems, LoadsTheFirstLocalFile) {
    const DroppedItemsCase& c = GetParam();
    // Each picture's width is its number, so the size tells which one arrived.
    std::vector<std::filesystem::path> written;
    QList<QUrl> urls;
    // The URLs are appended in the order of the items, web links included, so "first" means the
    // same in the case's list as in the drag's.
    for (const char* item : c.items) {
        const std::string name = item;
        if (name.find("://") != std::string::npos) {
            urls << QUrl(QString::fromStdString(name));
            continue;
        }
        const auto path = UniqueTempPath(name);
        // For "17.png" the dot is at index 2, so "17" is parsed and the picture becomes 17 by 4,
        // with 17 as its seed too. A name that starts with no number makes std::stoi throw.
        const int width = std::stoi(name.substr(0, name.find('.')));
        SavePicture(RandomPicture(width, 4, unsigned(width)), path);
        written.push_back(path);
        urls << FileUrl(path);
    }

    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        // The temporary from UrlData lives until the end of the full expression, so the data
        // outlasts the whole drag and drop.
        EXPECT_TRUE(DragAndDrop(dialog, *UrlData(urls), c.overControlId).dropAccepted);
        EXPECT_EQ(dialog.m_nImageWidth, c.loadedWidth);
        EXPECT_EQ(dialog.m_nImageHeight, 4);
    });
    EXPECT_TRUE(messages.Texts().empty());
    for (const auto& path : written) {
        std::filesystem::remove(path);
    }
}

// Widths differ within each case, so a wrong choice shows: loading the last of the three files
// would give 23 instead of 31. The second case drops on a button rather than the view, and the
// third needs the web link skipped to reach 19.
INSTANTIATE_TEST_SUITE_P(
    Drops, DroppingSeveralItems,
    testing::Values(
        DroppedItemsCase{"TwoFiles", {"17.png", "23.bmp"}, IDC_DISPLAY, 17},
        DroppedItemsCase{"ThreeFilesOnAButton", {"31.bmp", "17.png", "23.jpg"}, IDC_ABOUT, 31},
        DroppedItemsCase{
            "WebLinkBeforeAFile", {"https://example.com/picture.png", "19.png"}, IDC_DISPLAY, 19}),
    [](const testing::TestParamInfo<DroppedItemsCase>& info) { return info.param.name; });

// Drags that carry no local file: the dialog refuses them, so that nothing can be dropped.
struct RefusedDragCase {
    const char* name;
    // A function rather than the data itself, since test parameters are copied and a QMimeData,
    // being a QObject, cannot be.
    std::function<std::unique_ptr<QMimeData>()> data;
};

class DraggingSomethingElse : public testing::TestWithParam<RefusedDragCase> {};

TEST_P(DraggingSomethingElse, IsRefusedWithoutAMessage) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        // Both the texture's name and its contents are kept: an equal name alone would miss new
        // pixels uploaded into the same texture.
        const GLuint source = dialog.m_nSourceTexture;
        const auto pixels = ReadTexture(source, 800, 600);
        const auto view = ReadViewAfterNextFrame(dialog);
        const DropOutcome outcome = DragAndDrop(dialog, *GetParam().data(), IDC_DISPLAY);
        EXPECT_FALSE(outcome.dragAccepted);
        EXPECT_FALSE(outcome.dropAccepted);
        EXPECT_EQ(dialog.m_nSourceTexture, source);
        EXPECT_EQ(dialog.m_nImageWidth, 800);
        EXPECT_EQ(dialog.m_nImageHeight, 600);
        EXPECT_EQ(ReadTexture(source, 800, 600), pixels);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), view);
    });
    EXPECT_TRUE(messages.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DraggingSomethingElse,
    testing::Values(
        RefusedDragCase{"WebLink",
                        [] { return UrlData({QUrl("https://example.com/picture.png")}); }},
        RefusedDragCase{
            "FtpLinks",
            [] {
                return UrlData({QUrl("ftp://example.com/a.bmp"), QUrl("ftp://example.com/b.bmp")});
            }},
        RefusedDragCase{"PlainText",
                        [] {
                            auto data = std::make_unique<QMimeData>();
                            // The path is set as text only, with no URL list, so it does not count
                            // as a local file even though it reads like one.
                            data->setText("/tmp/picture.png");
                            return data;
                        }},
        RefusedDragCase{"Nothing", [] { return std::make_unique<QMimeData>(); }}),
    [](const testing::TestParamInfo<RefusedDragCase>& info) { return info.param.name; });

TEST(DroppingWhileTheAboutBoxIsOpen, IsRefusedAsForAnyDialogBeneathAnother) {
    const auto path = UniqueTempPath("behind_about.png");
    SavePicture(RandomPicture(20, 10, 6), path);
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    // Starts as accepted, so the checks after the dialog fail if the drag was never tried.
    DropOutcome outcome{true, true};
    RunModal(dialog, [&] {
        const bool aboutCame = WithModalOpenedBy(
            dialog.Window(), [&] { ClickControl(dialog, IDC_ABOUT); },
            [&](QWidget& about) {
                outcome = DragAndDrop(dialog, *UrlData({FileUrl(path)}), IDC_DISPLAY);
                // The About box is modal, so it has to be closed here for the click that opened it
                // to return.
                QTest::keyClick(&about, Qt::Key_Escape);
            },
            "the About box");
        ASSERT_TRUE(aboutCame);
        EXPECT_EQ(dialog.m_nImageWidth, 800);
        // Once the box has gone, the same drag is taken.
        EXPECT_TRUE(DragAndDrop(dialog, *UrlData({FileUrl(path)}), IDC_DISPLAY).dropAccepted);
        EXPECT_EQ(dialog.m_nImageWidth, 20);
    });
    EXPECT_FALSE(outcome.dragAccepted);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

TEST(DroppingAFileThatIsNoPicture, SaysBmpLoadingFailedAndKeepsThePicture) {
    const auto path = UniqueTempPath("notes.png");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is dropped.
    std::ofstream(path) << "This is not a picture.\n";
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        const GLuint source = dialog.m_nSourceTexture;
        const auto pixels = ReadTexture(source, 800, 600);
        const auto view = ReadViewAfterNextFrame(dialog);
        // The drop itself is accepted, because the URL names a local file; that its contents are
        // no picture only comes out on loading.
        EXPECT_TRUE(DragAndDrop(dialog, *UrlData({FileUrl(path)}), IDC_DISPLAY).dropAccepted);
        // Comparing the whole list also catches a second message.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BMP Loading failed"});
        EXPECT_EQ(dialog.m_nSourceTexture, source);
        EXPECT_EQ(dialog.m_nImageWidth, 800);
        EXPECT_EQ(ReadTexture(source, 800, 600), pixels);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), view);
    });
    std::filesystem::remove(path);
}

}  // namespace
