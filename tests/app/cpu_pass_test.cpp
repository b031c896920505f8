// The CPU pass through the real dialog: the result texture and the view hold exactly
// SobelImage of the source picture, for either cartoon setting, however often it runs.

#include <gtest/gtest.h>

#include "cpu/sobel_filter.h"
#include "gpu/gl_extensions.h"
#include "imaging/builtin_image.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

std::vector<std::uint8_t> Filtered(std::vector<std::uint8_t> pixels, int width, int height,
                                   bool cartoon) {
    SobelImage(height, cartoon ? 1 : 0, width, pixels.data());
    return pixels;
}

TestPicture BuiltinPicture() {
    TestPicture picture;
    EXPECT_TRUE(LoadBuiltinImage(picture.width, picture.height, picture.pixels));
    return picture;
}

TEST(CpuPass, FiltersTheBuiltinPictureAndTogglesCartoonExactly) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    const TestPicture builtin = BuiltinPicture();
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        ASSERT_EQ(dialog.m_bCpuMode, 1);
        const auto cartoon = ReadTexture(dialog.m_nResultTexture, 800, 600);
        EXPECT_EQ(cartoon, Filtered(builtin.pixels, 800, 600, true));
        GLint program = -1, unit = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        EXPECT_EQ(program, 0);
        EXPECT_EQ(unit, GL_TEXTURE0);

        ClickControl(dialog, IDC_CARTOON);
        EXPECT_FALSE(dialog.m_bCartoonEffect);
        EXPECT_EQ(ReadTexture(dialog.m_nResultTexture, 800, 600),
                  Filtered(builtin.pixels, 800, 600, false));
        ClickControl(dialog, IDC_CARTOON);
        EXPECT_EQ(ReadTexture(dialog.m_nResultTexture, 800, 600), cartoon);
    });
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(CpuPass, ACpuOnlyStartShowsTheCartoonImageOfTheBuiltinPicture) {
    HiddenGLFunctions hidden({"glCompileShader"});
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    const TestPicture builtin = BuiltinPicture();
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_bCpuMode, 1);
        EXPECT_EQ(dialog.m_pShader, nullptr);
        EXPECT_EQ(ReadTexture(dialog.m_nResultTexture, 800, 600),
                  Filtered(builtin.pixels, 800, 600, true));
        // The check box still works after a CPU-only start.
        ClickControl(dialog, IDC_CARTOON);
        EXPECT_EQ(ReadTexture(dialog.m_nResultTexture, 800, 600),
                  Filtered(builtin.pixels, 800, 600, false));
    });
}

// With a picture of the view's own size every fragment samples one texel's centre, so the
// view shows the result texture exactly. 697 pixels wide, its rows are repacked both ways.
TEST(CpuPass, TheViewShowsTheFilteredPictureUprightWhenItMatchesTheView) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("view_sized.png");
    RunModal(dialog, [&] {
        const Rect view = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
        const TestPicture picture = RandomPicture(view.right, view.bottom, 7);
        SavePicture(picture, path);
        ClickControl(dialog, IDC_CPU);
        files.Answer(path);
        ClickControl(dialog, IDOK);
        ASSERT_EQ(dialog.m_nImageWidth, view.right);
        EXPECT_EQ(ReadViewAfterNextFrame(dialog),
                  Filtered(picture.pixels, picture.width, picture.height, true));
    });
    std::filesystem::remove(path);
    EXPECT_TRUE(messages.Texts().empty());
}

}  // namespace
