/*
 * Reads textures and the drawn view back from GL as tightly packed BGR bytes, and makes repeatable
 * random pictures to compare them with. Both readers let GL pad each row to four bytes, then strip
 * the padding through PackRowsOf. They act on whichever GL context is current, so one must be.
 */
#include "tests/app/gl_readback.h"

#include <algorithm>
#include <random>

#include "platform/dialog.h"
#include "resources/resource_ids.h"
#include "tests/support/dialog_driver.h"

namespace {

std::vector<std::uint8_t> PackRowsOf(const std::vector<std::uint8_t>& aligned, int width,
                                     int height, std::size_t rowLength) {
    std::vector<std::uint8_t> packed(std::size_t(width) * 3 * height);
    for (int row = 0; row < height; ++row) {
        std::copy_n(aligned.begin() + std::ptrdiff_t(row * rowLength), width * 3,
                    packed.begin() + std::ptrdiff_t(row) * width * 3);
    }
    return packed;
}

// GL's default pack alignment of 4.
std::size_t RowLength(int width) {
    // For 697 pixels, 2091 bytes round up to 2092; for 96, 288 stays as it is.
    return (std::size_t(width) * 3 + 3) / 4 * 4;
}

}  // namespace

// glGetTexImage takes no size and writes the whole of level 0, so width and height must be the
// texture's own. The previous binding is put back afterwards.
std::vector<std::uint8_t> ReadTexture(GLuint texture, int width, int height) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<std::uint8_t> aligned(RowLength(width) * height);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, aligned.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return PackRowsOf(aligned, width, height, RowLength(width));
}

std::vector<std::uint8_t> ReadBackBuffer(int width, int height) {
    std::vector<std::uint8_t> aligned(RowLength(width) * height);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, aligned.data());
    return PackRowsOf(aligned, width, height, RowLength(width));
}

std::vector<std::uint8_t> ReadViewAfterNextFrame(CDialog& dialog) {
    CWnd& view = *dialog.GetDlgItem(IDC_DISPLAY);
    // Without a shown frame the result is empty.
    if (!WaitForFramesShown(view)) {
        return {};
    }
    const Rect pixels = view.GetClientRectInDevicePixels();
    return ReadBackBuffer(pixels.right, pixels.bottom);
}

TestPicture RandomPicture(int width, int height, unsigned seed) {
    TestPicture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    // The standard fixes this generator's sequence, so a seed gives the same picture on every run.
    std::mt19937 random(seed);
    for (std::uint8_t& byte : picture.pixels) {
        byte = std::uint8_t(random());
    }
    return picture;
}
