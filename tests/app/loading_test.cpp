// Loading pictures through "Load BMP": files of each format and awkward sizes reach the
// source texture upright and unsheared; files that cannot be decoded, or pictures the GL
// refuses, give their messages and leave the rest as it was.

#include <gtest/gtest.h>

#include <fstream>

#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

std::filesystem::path TempPath(const std::string& name) {
    return UniqueTempPath(name);
}

// The answer is queued before the click, because the click on "Load BMP" is what asks for a file.
// The tests look at the dialog's state straight after this returns.
void LoadThroughTheDialog(TestableContouraDlg& dialog, FileDialogScript& files,
                          const std::filesystem::path& path) {
    files.Answer(path);
    ClickControl(dialog, IDOK);
}

struct PictureCase {
    int width, height;
    const char* extension;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << " " << c.extension;
}

class LoadingAPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(LoadingAPicture, ReachesTheTextureUprightAndUnsheared) {
    const PictureCase& c = GetParam();
    // The extension does more than name the file: SavePicture picks the format from it.
    const auto path =
        TempPath(std::to_string(c.width) + "x" + std::to_string(c.height) + "." + c.extension);
    // Random pixels make a flipped, shifted or sheared row show up as a mismatch, which a plain
    // colour would hide. The fixed seed gives the same picture on every run.
    const TestPicture original = RandomPicture(c.width, c.height, 11);
    SavePicture(original, path);
    // JPEG changes the pixels, so what the platform's decoder gives is the reference; for the
    // lossless formats that is the original itself.
    const TestPicture decoded = DecodePicture(path);
    // BMP and PNG must come back byte for byte. Without this check a fault in writing or decoding
    // would slip into the reference that the texture is compared with.
    if (std::string(c.extension) != "jpg") {
        ASSERT_EQ(decoded.pixels, original.pixels);
    }

    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        LoadThroughTheDialog(dialog, files, path);
        EXPECT_EQ(dialog.m_nImageWidth, c.width);
        EXPECT_EQ(dialog.m_nImageHeight, c.height);
        // Both buffers are packed BGR with the bottom row first, so comparing them whole checks
        // orientation and row alignment as well as colours.
        EXPECT_EQ(ReadTexture(dialog.m_nSourceTexture, c.width, c.height), decoded.pixels);
    });
    EXPECT_TRUE(messages.Texts().empty());
    // One click opens exactly one file dialog.
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].initialName, "*.bmp;*.jpg;*.png");
    std::filesystem::remove(path);
}

// The small widths are those whose packed rows are not a multiple of 4 bytes: 5 pixels take 15
// bytes and pad to 16, 3 take 9 and pad to 12, 1 takes 3 and pads to 4. A row at 640 is 1920 bytes
// and needs no padding, so it alone would not reveal a mix-up of packed and padded rows.
INSTANTIATE_TEST_SUITE_P(SizesAndFormats, LoadingAPicture,
                         testing::Values(PictureCase{640, 480, "bmp"}, PictureCase{640, 480, "png"},
                                         PictureCase{640, 480, "jpg"}, PictureCase{5, 3, "bmp"},
                                         PictureCase{5, 3, "png"}, PictureCase{5, 3, "jpg"},
                                         PictureCase{3, 7, "bmp"}, PictureCase{3, 7, "png"},
                                         PictureCase{1, 1, "png"}, PictureCase{1, 1, "jpg"}),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             // Gives names such as 640x480_bmp. GoogleTest wants them unique and
                             // made of letters, digits and underscores, so there is no dot before
                             // the extension.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_" + info.param.extension;
                         });

struct BadFileCase {
    const char* name;
    // Called in the test body, so the file is made when its test runs and not when the cases are
    // registered.
    std::function<std::filesystem::path()> make;
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadingABadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(LoadingABadFile, SaysBmpLoadingFailedAndChangesNothing) {
    const std::filesystem::path path = GetParam().make();
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        // CPU mode comes first so that the result texture read below holds the output of the CPU
        // pass.
        ClickControl(dialog, IDC_CPU);
        // The texture's name is kept as well as its pixels: a failed load must leave the same GL
        // object in place, not an equal copy.
        const GLuint source = dialog.m_nSourceTexture;
        const auto sourcePixels = ReadTexture(source, 800, 600);
        const auto resultPixels = ReadTexture(dialog.m_nResultTexture, 800, 600);

        LoadThroughTheDialog(dialog, files, path);
        // Comparing the whole list also proves that there was no second message.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BMP Loading failed"});
        EXPECT_EQ(dialog.m_nImageWidth, 800);
        EXPECT_EQ(dialog.m_nImageHeight, 600);
        EXPECT_EQ(dialog.m_nSourceTexture, source);
        EXPECT_EQ(ReadTexture(source, 800, 600), sourcePixels);
        // The pass ran again on the unchanged picture.
        EXPECT_EQ(ReadTexture(dialog.m_nResultTexture, 800, 600), resultPixels);
    });
    // For the missing file there is nothing to delete; remove then returns false and does not
    // throw.
    std::filesystem::remove(path);
}

std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
    const auto path = TempPath(name);
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before its path is handed on. Binary mode keeps the newline from being translated.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadingABadFile,
    testing::Values(BadFileCase{"Missing", [] { return TempPath("does_not_exist.png"); }},
                    BadFileCase{"TextRenamedPng",
                                [] { return WriteBytes("text.png", "This is not a picture.\n"); }},
                    BadFileCase{"TruncatedPng",
                                [] {
                                    const auto path = TempPath("truncated.png");
                                    // Random pixels hardly compress, so half of the file still
                                    // holds the PNG signature and header, and the cut falls within
                                    // the pixel data.
                                    SavePicture(RandomPicture(64, 64, 3), path);
                                    std::filesystem::resize_file(
                                        path, std::filesystem::file_size(path) / 2);
                                    return path;
                                }}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST(LoadingATooWidePicture, SaysTextureLoadingFailedAndKeepsTheNewSize) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = TempPath("too_wide.png");
    RunModal(dialog, [&] {
        // The limit depends on the driver and can be asked only with a context current, so the
        // picture is made while the dialog runs. One row keeps it small: a limit of 16384 gives
        // 16385 x 1.
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        SavePicture(RandomPicture(maxSize + 1, 1, 5), path);
        LoadThroughTheDialog(dialog, files, path);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Texture loading failed"});
        // Unlike a file that does not decode, a refused texture leaves the new picture's size in
        // the dialog.
        EXPECT_EQ(dialog.m_nImageWidth, maxSize + 1);
        EXPECT_EQ(dialog.m_nImageHeight, 1);
        // The CPU pass then works on a black picture of that size: defined, never garbage.
        ClickControl(dialog, IDC_CPU);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    });
    std::filesystem::remove(path);
}

}  // namespace
