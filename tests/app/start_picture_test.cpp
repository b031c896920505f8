// Starting on a picture named on the command line: it is shown as Load BMP would show it, in
// start-up's order of messages; a file that fails gives Load BMP's message and the built-in
// picture.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <fstream>

#include "app/contoura_app.h"
#include "platform/qt/gl_surface.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

// What the dialog shows when it starts on the built-in picture, and the GL's largest texture.
struct BuiltinStart {
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> view;
    // Needed to make a picture one pixel too wide for this driver.
    GLint maxTextureSize = 0;
};

// Runs a dialog without a file and closes it again, so that a later dialog can be compared with
// the result.
BuiltinStart StartOnTheBuiltinPicture() {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    BuiltinStart start;
    RunModal(dialog, [&] {
        start.source = ReadTexture(dialog.m_nSourceTexture, 800, 600);
        start.view = ReadViewAfterNextFrame(dialog);
        // The query needs a current GL context, so it is made while the dialog runs.
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &start.maxTextureSize);
    });
    return start;
}

// The view after the picture was opened with Load BMP.
std::vector<std::uint8_t> ViewAfterLoadBmp(const std::filesystem::path& path) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    std::vector<std::uint8_t> view;
    RunModal(dialog, [&] {
        // The answer must be queued before the click on IDOK, the Load BMP button, opens the file
        // dialog.
        files.Answer(path);
        ClickControl(dialog, IDOK);
        // Waits for a frame drawn after the load; the buffer may still hold the picture before it.
        view = ReadViewAfterNextFrame(dialog);
    });
    return view;
}

// One dialog loads the file with the button and closes, then a second starts on the same file;
// their views must be equal.
TEST(StartingOnAPicture, ShowsItAsLoadBmpWould) {
    const auto path = UniqueTempPath("start.png");
    // 120 by 90 cannot be mistaken for the built-in 800 by 600.
    const TestPicture picture = RandomPicture(120, 90, 33);
    SavePicture(picture, path);
    const auto expectedView = ViewAfterLoadBmp(path);

    MessageBoxRecorder messages;
    TestableContouraDlg dialog(path);
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_bCpuMode, 0);
        // In order: both radio buttons enabled, CPU unchecked, GPU checked, cartoon checked.
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{true, true, false, true, true}));
        // ASSERT, because the texture is read below at this fixed size.
        ASSERT_EQ(dialog.m_nImageWidth, 120);
        ASSERT_EQ(dialog.m_nImageHeight, 90);
        EXPECT_EQ(ReadTexture(dialog.m_nSourceTexture, 120, 90), picture.pixels);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), expectedView);
    });
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

TEST(StartingOnAPicture, ThroughTheApplicationObject) {
    const auto path = UniqueTempPath("through the app.bmp");
    SavePicture(RandomPicture(64, 40, 8), path);
    const auto expectedView = ViewAfterLoadBmp(path);

    MessageBoxRecorder messages;
    CContouraApp app;
    // The path takes the place of the command line; its spaces must not split it.
    app.m_arguments = {path.string()};
    ASSERT_TRUE(app.InitApplication());
    std::vector<std::uint8_t> view;
    // Set before InitInstance, which does not return until the dialog closes; the timer fires once
    // that dialog's event loop runs.
    QTimer::singleShot(0, [&] {
        // This callback is run by the event loop, not by RunModal, and the view's reading below
        // works on the current GL context.
        RestoreCurrentGLContext();
        CDialog* dialog = AfxGetMainWnd();
        ASSERT_NE(dialog, nullptr);
        view = ReadViewAfterNextFrame(*dialog);
        dialog->SendMessage({WM_COMMAND, IDCANCEL});
    });
    // False is the expected result even after a good run: in MFC it means that no message loop is
    // to follow.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(view, expectedView);
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

// The start on a picture in the CPU-only mode a cut-down driver forces: the driver's message
// comes first, as without a file, then the picture's own.
struct CpuOnlyStartCase {
    const char* name;
    bool pictureIsGood;
    // Compared with the probe's whole output, so the order of the lines counts too.
    std::string expectedReport;
};

class StartingCpuOnlyOnAFile : public testing::TestWithParam<CpuOnlyStartCase> {};

TEST_P(StartingCpuOnlyOnAFile, ReportsInStartUpOrder) {
    const auto path = UniqueTempPath("cpu_only.png");
    if (GetParam().pictureIsGood) {
        SavePicture(RandomPicture(48, 36, 4), path);
    } else {
        std::ofstream(path) << "Not a picture.\n";
    }
    // Starts from this process's environment, so the probe keeps what it needs, such as the
    // display, and only the GL version changes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MESA_GL_VERSION_OVERRIDE", "1.5");
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(CONTOURA_STARTUP_PROBE, {QString::fromStdString(path.string())});
    // Exit code and output are read only after the probe has ended; a minute without that fails
    // the test.
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), GetParam().expectedReport);
    std::filesystem::remove(path);
}

// Both reports start with the driver's message. The edge size equals the picture's, 48 x 36 for
// the file and 800 x 600 after the failed load, which shows the CPU filter ran on the picture in
// use.
INSTANTIATE_TEST_SUITE_P(Version15, StartingCpuOnlyOnAFile,
                         testing::Values(CpuOnlyStartCase{"Picture", true,
                                                          "message: wglGetProc failed for "
                                                          ":glCompileShader\n"
                                                          "cpu mode: 1\n"
                                                          "radio buttons enabled: 0 0\n"
                                                          "radio buttons checked: 0 0\n"
                                                          "cartoon checked: 1\n"
                                                          "picture: 48 x 36, edges 48 x 36\n"},
                                         CpuOnlyStartCase{"NotAPicture", false,
                                                          "message: wglGetProc failed for "
                                                          ":glCompileShader\n"
                                                          "message: BMP Loading failed\n"
                                                          "cpu mode: 1\n"
                                                          "radio buttons enabled: 0 0\n"
                                                          "radio buttons checked: 0 0\n"
                                                          "cartoon checked: 1\n"
                                                          "picture: 800 x 600, edges 800 x 600\n"}),
                         [](const testing::TestParamInfo<CpuOnlyStartCase>& info) {
                             return info.param.name;
                         });

// Files that fail: the message Load BMP gives, then the built-in picture as without a file.
struct BadStartCase {
    const char* name;
    // Makes the bad file, or just a path, and returns it; the argument lets a case go past the
    // driver's limit.
    std::function<std::filesystem::path(GLint maxTextureSize)> make;
    const char* message;
};

class StartingOnABadFile : public testing::TestWithParam<BadStartCase> {};

TEST_P(StartingOnABadFile, SaysSoAndShowsTheBuiltinPicture) {
    // Comes first, for it gives both the texture limit for the file and the pixels to compare
    // with.
    const BuiltinStart builtin = StartOnTheBuiltinPicture();
    const std::filesystem::path path = GetParam().make(builtin.maxTextureSize);
    MessageBoxRecorder messages;
    TestableContouraDlg dialog(path);
    RunModal(dialog, [&] {
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{GetParam().message});
        ASSERT_EQ(dialog.m_nImageWidth, 800);
        ASSERT_EQ(dialog.m_nImageHeight, 600);
        EXPECT_EQ(ReadTexture(dialog.m_nSourceTexture, 800, 600), builtin.source);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog), builtin.view);
    });
    // Serves the other cases too: remove() deletes an empty folder and does nothing for a missing
    // path.
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartingOnABadFile,
    testing::Values(BadStartCase{"Missing", [](GLint) { return UniqueTempPath("missing.png"); },
                                 "BMP Loading failed"},
                    BadStartCase{"Folder",
                                 [](GLint) {
                                     const auto path = UniqueTempPath("folder");
                                     std::filesystem::create_directory(path);
                                     return path;
                                 },
                                 "BMP Loading failed"},
                    BadStartCase{"TextRenamedBmp",
                                 [](GLint) {
                                     const auto path = UniqueTempPath("text.bmp");
                                     std::ofstream(path) << "Not a picture at all.\n";
                                     return path;
                                 },
                                 "BMP Loading failed"},
                    BadStartCase{"TooWide",
                                 [](GLint maxTextureSize) {
                                     const auto path = UniqueTempPath("too_wide.png");
                                     // With a limit of 16384 the picture is 16385 by 1: it can be
                                     // decoded but not made a texture, hence the other message.
                                     SavePicture(RandomPicture(maxTextureSize + 1, 1, 2), path);
                                     return path;
                                 },
                                 "Texture loading failed"}),
    [](const testing::TestParamInfo<BadStartCase>& info) { return info.param.name; });

}  // namespace
