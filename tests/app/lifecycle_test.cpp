// How the main dialog ends: every cancel command goes through OnCancel, which releases the
// shader and program while the context is current; the textures and the context go with
// the dialog object. Enter is a command, never the end.

#include <gtest/gtest.h>

#include "gpu/gl_extensions.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

namespace {

std::vector<GLhandleARB> g_deletedObjects;
PFNGLDELETEOBJECTARBPROC g_realDeleteObject = nullptr;

void RecordingDeleteObject(GLhandleARB object) {
    g_deletedObjects.push_back(object);
    g_realDeleteObject(object);
}

struct CancelCase {
    const char* name;
    std::function<void(TestableContouraDlg&)> cancel;
};

void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class EndingTheDialog : public testing::TestWithParam<CancelCase> {};

TEST_P(EndingTheDialog, ReleasesGpuObjectsThenTexturesAndContext) {
    MessageBoxRecorder messages;
    g_deletedObjects.clear();
    GLhandleARB shaderHandle = 0, programHandle = 0;
    int result = 0;
    {
        TestableContouraDlg dialog;
        result = RunModal(dialog, [&] {
            ASSERT_TRUE(dialog.m_pShader);
            shaderHandle = dialog.m_pShader->m_hShaderHandle;
            programHandle = g_hProgram;
            g_realDeleteObject = GetGLExtensions()->glDeleteObjectARB;
            GetGLExtensions()->glDeleteObjectARB = RecordingDeleteObject;
            // Frames drawn with the shader before the dialog goes.
            WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY));
            GetParam().cancel(dialog);
        });

        // The window is gone; the context is still current for the textures' release.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(g_deletedObjects, (std::vector<GLhandleARB>{shaderHandle, programHandle}));
        EXPECT_EQ(g_hProgram, 0u);
        EXPECT_FALSE(dialog.m_pShader);
        EXPECT_EQ(g_pGLExtensions, nullptr);
        EXPECT_TRUE(glIsTexture(dialog.m_nSourceTexture));
        EXPECT_TRUE(IsGLContextCurrent());
    }
    EXPECT_FALSE(IsGLContextCurrent());
    EXPECT_TRUE(messages.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CancelCommands, EndingTheDialog,
    testing::Values(
        CancelCase{"Escape",
                   [](TestableContouraDlg& dialog) { PressKey(dialog, DialogKey::Escape); }},
        CancelCase{"CloseButton", [](TestableContouraDlg& dialog) { ClickCloseButton(dialog); }},
        CancelCase{"SystemMenuClose",
                   [](TestableContouraDlg& dialog) {
                       dialog.SendMessage({WM_SYSCOMMAND, 0, SC_CLOSE});
                   }}),
    [](const testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

constexpr int kFocusAsStarted = 0;

struct EnterCase {
    const char* name;
    int focusedControl;
};

void PrintTo(const EnterCase& c, std::ostream* out) {
    *out << "focus " << c.name;
}

class PressingEnter : public testing::TestWithParam<EnterCase> {};

TEST_P(PressingEnter, RunsLoadAndKeepsTheDialogOpen) {
    MessageBoxRecorder messages;
    FileDialogScript files;  // every file dialog is cancelled
    TestableContouraDlg dialog;
    bool stillOpen = false;
    RunModal(dialog, [&] {
        if (GetParam().focusedControl != kFocusAsStarted) {
            FocusControl(dialog, GetParam().focusedControl);
            EXPECT_TRUE(HasFocus(dialog, GetParam().focusedControl));
        } else {
            // Start-up leaves the focus on the first tab stop, "Load BMP".
            EXPECT_TRUE(HasFocus(dialog, IDOK));
        }
        PressKey(dialog, DialogKey::Enter);
        // Whatever Enter posted has been handled by the time two more frames were drawn.
        WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY), 2);
        stillOpen = IsShown(dialog);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_TRUE(files.Requests().front().open);
}

INSTANTIATE_TEST_SUITE_P(Focus, PressingEnter,
                         testing::Values(EnterCase{"AsStarted", kFocusAsStarted},
                                         EnterCase{"OnCartoonEffect", IDC_CARTOON},
                                         EnterCase{"OnLoadBmp", IDOK}),
                         [](const testing::TestParamInfo<EnterCase>& info) {
                             return info.param.name;
                         });

}  // namespace
