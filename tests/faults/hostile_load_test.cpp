// Hostile picture files through "Load BMP", in CPU mode: each either loads as the picture it
// holds, or ends in the program's own message with the picture size, both textures and the
// view as they were; a picture the GL refuses keeps its size. Either way the program goes on
// and loads the next picture.

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/faults/dialog_state.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_path.h"

namespace {

using Strings = std::vector<std::string>;

// The pixel at x, y from the top left, of a packed picture stored bottom row first.
const std::uint8_t* PixelAt(const std::vector<std::uint8_t>& pixels, int width, int height, int x,
                            int y) {
    return &pixels[(std::size_t(height - 1 - y) * width + x) * 3];
}

void ExpectPixels(const HostileFile& file, const std::vector<std::uint8_t>& pixels) {
    for (const ExpectedPixel& expected : file.pixels) {
        const std::uint8_t* pixel =
            PixelAt(pixels, file.width, file.height, expected.x, expected.y);
        const int wanted[3] = {expected.blue, expected.green, expected.red};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(pixel[c], wanted[c], expected.tolerance)
                << "channel " << c << " (blue, green, red) at " << expected.x << ", " << expected.y;
        }
    }
}

// A small picture the program must still load after the hostile one.
std::filesystem::path WriteNextPicture(const std::filesystem::path& folder) {
    const auto path = folder / "next.png";
    SavePicture(RandomPicture(37, 23, 5), path);
    return path;
}

class LoadingAHostileFile : public testing::TestWithParam<HostileFile> {};

TEST_P(LoadingAHostileFile, LoadsItsPictureOrSaysWhyAndChangesNothing) {
    const HostileFile& file = GetParam();
    if (const char* why = WhyTheDecoderHereCannot(file)) {
        GTEST_SKIP() << why;
    }
    const auto folder = UniqueTempPath("files");
    std::filesystem::create_directories(folder);
    const auto path = file.write(folder);
    const auto next = WriteNextPicture(folder);

    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        const DialogState before = CaptureDialogState(dialog);
        GLint maxTextureSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);

        LoadThroughTheDialog(dialog, files, path);
        if (!file.decodes) {
            EXPECT_EQ(messages.Texts(), Strings{"BMP Loading failed"});
            ExpectUnchanged(before, CaptureDialogState(dialog));
        } else if (file.width > maxTextureSize || file.height > maxTextureSize) {
            EXPECT_EQ(messages.Texts(), Strings{"Texture loading failed"});
            EXPECT_EQ(dialog.m_nImageWidth, file.width);
            EXPECT_EQ(dialog.m_nImageHeight, file.height);
        } else {
            EXPECT_TRUE(messages.Texts().empty());
            ASSERT_EQ(dialog.m_nImageWidth, file.width);
            ASSERT_EQ(dialog.m_nImageHeight, file.height);
            ExpectPixels(file, ReadTexture(dialog.m_nSourceTexture, file.width, file.height));
            EXPECT_TRUE(ReadTexture(dialog.m_nResultTexture, file.width, file.height) ==
                        ExpectedCpuResult(dialog));
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        messages.Clear();
        LoadThroughTheDialog(dialog, files, next);
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(dialog.m_nImageWidth, 37);
        EXPECT_TRUE(ReadTexture(dialog.m_nSourceTexture, 37, 23) == DecodePicture(next).pixels);
        EXPECT_TRUE(ReadTexture(dialog.m_nResultTexture, 37, 23) == ExpectedCpuResult(dialog));
    });
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadingAHostileFile, testing::ValuesIn(HostileFiles()),
                         [](const testing::TestParamInfo<HostileFile>& info) {
                             return HostileFileName(info.param);
                         });

}  // namespace
