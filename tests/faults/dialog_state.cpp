/*
 * Takes snapshots of a dialog's picture size, textures and drawn view, so that a test can capture
 * one before a command and one after it and compare the two. The texture reads go through OpenGL,
 * so the dialog's context must be current. Further helpers load a picture through the dialog's own
 * controls and compute the CPU filter's expected result from the source texture.
 */
#include "tests/faults/dialog_state.h"

#include <gtest/gtest.h>

#include "cpu/sobel_filter.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"

std::vector<std::uint8_t> ViewPixelsAfterFrames(TestableContouraDlg& dialog) {
    return ReadViewAfterNextFrame(dialog);
}

TexturePicture ReadTexturePicture(GLuint texture) {
    TexturePicture picture;
    // Name 0 means no texture; the empty picture returned compares equal to another empty one.
    if (texture == 0) {
        return picture;
    }
    // The size queries act on the bound texture, so the caller's binding is saved here and put
    // back after them.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &picture.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &picture.height);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    if (picture.width > 0 && picture.height > 0) {
        picture.pixels = ReadTexture(texture, picture.width, picture.height);
    }
    return picture;
}

DialogState CaptureDialogState(TestableContouraDlg& dialog) {
    DialogState state;
    state.width = dialog.m_nImageWidth;
    state.height = dialog.m_nImageHeight;
    state.sourceTexture = dialog.m_nSourceTexture;
    state.resultTexture = dialog.m_nResultTexture;
    state.source = ReadTexturePicture(dialog.m_nSourceTexture);
    state.result = ReadTexturePicture(dialog.m_nResultTexture);
    state.viewPixels = ViewPixelsAfterFrames(dialog);
    return state;
}

void ExpectUnchanged(const DialogState& before, const DialogState& after) {
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.sourceTexture, before.sourceTexture);
    // Compared as flags: a failure would otherwise print every byte.
    EXPECT_TRUE(after.source == before.source) << "the source picture changed";
    EXPECT_TRUE(after.result == before.result) << "the result changed";
    EXPECT_TRUE(after.viewPixels == before.viewPixels) << "the view changed";
}

void LoadThroughTheDialog(TestableContouraDlg& dialog, FileDialogScript& files,
                          const std::filesystem::path& path) {
    // The answer has to be in place before the click that opens the file dialog.
    files.Answer(path);
    ClickControl(dialog, IDOK);
}

std::vector<std::uint8_t> ExpectedCpuResult(TestableContouraDlg& dialog) {
    std::vector<std::uint8_t> pixels =
        ReadTexture(dialog.m_nSourceTexture, dialog.m_nImageWidth, dialog.m_nImageHeight);
    // Filters the read-back copy in place, leaving the texture alone. Height comes before width
    // here, the reverse of ReadTexture.
    SobelImage(dialog.m_nImageHeight, dialog.m_bCartoonEffect ? 1 : 0, dialog.m_nImageWidth,
               pixels.data());
    return pixels;
}
