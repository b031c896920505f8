// The view on a scaled screen: its size in device pixels is that of the framebuffer GL draws
// into, the first viewport covers all of it, and a picture of that size is shown texel for
// texel. Qt reads the scale factor only when the application starts, so on the Qt backend these
// run in one program per factor (see screen_scale.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

// The factor the program was put on (see screen_scale.cpp); 1 where nothing scales it.
double ScaleFactor() {
    const std::string_view factor =
        std::getenv("QT_SCALE_FACTOR") ? std::getenv("QT_SCALE_FACTOR") : "";
    double value = 1.0;
    // Read without the locale, which may want a decimal comma.
    std::from_chars(factor.data(), factor.data() + factor.size(), value);
    return value;
}

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

void PrintTo(const PixelSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

// The framebuffer's size as GL itself bounds it, asking the platform nothing: glReadPixels
// leaves the pixels beyond the framebuffer as they were, so two reads of a larger area into
// buffers filled with different bytes agree exactly on the pixels inside it.
PixelSize FramebufferSize(int areaWidth, int areaHeight) {
    const std::size_t bytes = std::size_t(areaWidth) * areaHeight * 3;
    std::vector<std::uint8_t> zeros(bytes, 0x00), ones(bytes, 0xFF);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);  // rows back to back, whatever the width
    glReadPixels(0, 0, areaWidth, areaHeight, GL_BGR, GL_UNSIGNED_BYTE, zeros.data());
    glReadPixels(0, 0, areaWidth, areaHeight, GL_BGR, GL_UNSIGNED_BYTE, ones.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    PixelSize size;
    for (int y = 0; y < areaHeight; ++y) {
        for (int x = 0; x < areaWidth; ++x) {
            const std::size_t at = (std::size_t(y) * areaWidth + x) * 3;
            if (std::equal(zeros.begin() + std::ptrdiff_t(at),
                           zeros.begin() + std::ptrdiff_t(at + 3),
                           ones.begin() + std::ptrdiff_t(at))) {
                size.width = std::max(size.width, x + 1);
                size.height = std::max(size.height, y + 1);
            }
        }
    }
    return size;
}

PixelSize SizeOf(const Rect& area) {
    return {area.Width(), area.Height()};
}

TEST(ViewOnAScaledScreen, CountsTheFramebuffersPixelsAndItsFirstViewportCoversThem) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ASSERT_TRUE(WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY)));
        const CWnd& view = *dialog.GetDlgItem(IDC_DISPLAY);
        const double factor = ScaleFactor();
        ASSERT_EQ(DevicePixelRatio(view), factor) << "the screen's scale factor is not in effect";
        const Rect logical = view.GetClientRect();
        const PixelSize pixels = SizeOf(view.GetClientRectInDevicePixels());
        // Qt rounds a native window's sides to the nearest pixel, halves away from zero.
        EXPECT_EQ(pixels, (PixelSize{int(std::lround(logical.right * factor)),
                                     int(std::lround(logical.bottom * factor))}));
        // A margin on both sides shows that the framebuffer ends where it is found to.
        EXPECT_EQ(FramebufferSize(pixels.width + 16, pixels.height + 16), pixels);
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, pixels.width, pixels.height}));
    });
    EXPECT_TRUE(messages.Texts().empty());
}

// Each fragment samples one texel's centre only when the viewport is the framebuffer; a
// viewport a pixel short would shift the samples across the whole view.
TEST(ViewOnAScaledScreen, ShowsAPictureOfItsDevicePixelSizeTexelForTexel) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("device_sized.png");
    RunModal(dialog, [&] {
        const PixelSize pixels =
            SizeOf(dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels());
        SavePicture(RandomPicture(pixels.width, pixels.height, 11), path);
        ClickControl(dialog, IDC_CPU);
        files.Answer(path);
        ClickControl(dialog, IDOK);
        ASSERT_EQ(dialog.m_nImageWidth, pixels.width);
        ASSERT_EQ(dialog.m_nImageHeight, pixels.height);
        ASSERT_TRUE(WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY)));
        const auto shown = ReadBackBuffer(pixels.width, pixels.height);
        const auto texture = ReadTexture(dialog.m_nResultTexture, pixels.width, pixels.height);
        ASSERT_EQ(shown.size(), texture.size());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            mismatches += shown[i] != texture[i];
        }
        EXPECT_EQ(mismatches, 0u) << "bytes of " << shown.size();
    });
    std::filesystem::remove(path);
    EXPECT_TRUE(messages.Texts().empty());
}

}  // namespace
