// The GPU view of the real dialog, read back from its window, against the model of the edge
// shader: with a picture of the view's own size each fragment's coordinate is its texel's
// centre, so every pixel must be what the model shades there, within one step in 255.
// A program of its own: the model's picture type is not the other app tests' one.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image_codec.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/gpu/edge_shader_model.h"
#include "tests/imaging/file_bytes.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

TestPicture RandomModelPicture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    return MakePicture(width, height, [&random](int, int) {
        return Bgr{std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
    });
}

// The picture as a PNG file; its buffer is stored bottom row first.
bool WritePng(const TestPicture& picture, const std::filesystem::path& path) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(picture.RowBytes());
    const std::uint8_t* topRow = picture.pixels.data() + (picture.height - 1) * rowBytes;
    std::vector<std::uint8_t> png;
    std::string reason;
    return EncodePng(picture.width, picture.height, topRow, -rowBytes, png, reason) &&
           WriteFileBytes(path, png);
}

// The view's back buffer as blue, green, red, rows back to back, bottom row first. Alpha is
// left out: the window's colour buffer need not keep it.
std::vector<std::uint8_t> ReadView(int width, int height) {
    std::vector<std::uint8_t> bgr(std::size_t(width) * height * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return bgr;
}

testing::AssertionResult ShowsTheModel(const TestPicture& picture, bool cartoonEffect,
                                       const std::vector<std::uint8_t>& bgr) {
    std::ostringstream mismatches;
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba expected =
                ShadeEdgeFragment(picture, (x + 0.5) / picture.width, (y + 0.5) / picture.height,
                                  cartoonEffect ? 1.0 : 0.0);
            const int want[3] = {StoredByte(expected.b), StoredByte(expected.g),
                                 StoredByte(expected.r)};
            const std::uint8_t* got = &bgr[(std::size_t(y) * picture.width + x) * 3];
            bool same = true;
            for (int c = 0; c < 3; ++c) {
                same = same && std::abs(got[c] - want[c]) <= 1;
            }
            if (!same && ++count <= 5) {
                mismatches << " (" << x << ", " << y << "): BGR " << int(got[0]) << ' '
                           << int(got[1]) << ' ' << int(got[2]) << " against " << want[0] << ' '
                           << want[1] << ' ' << want[2] << ';';
            }
        }
    }
    if (count > 0) {
        return testing::AssertionFailure()
               << count << " pixels differ from the model, among them" << mismatches.str();
    }
    return testing::AssertionSuccess();
}

class GpuView : public testing::TestWithParam<bool> {};

TEST_P(GpuView, ShowsTheShaderModelOfAPictureOfItsSize) {
    const bool cartoonEffect = GetParam();
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("view_sized.png");
    RunModal(dialog, [&] {
        ASSERT_EQ(dialog.m_bCpuMode, 0);
        const Rect view = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
        const TestPicture picture = RandomModelPicture(view.right, view.bottom, 23);
        ASSERT_TRUE(WritePng(picture, path));
        files.Answer(path);
        ClickControl(dialog, IDOK);
        ASSERT_EQ(dialog.m_nImageWidth, view.right);
        ASSERT_EQ(dialog.m_nImageHeight, view.bottom);
        if (!cartoonEffect) {
            ClickControl(dialog, IDC_CARTOON);
        }
        ASSERT_EQ(dialog.m_bCartoonEffect, cartoonEffect);
        ASSERT_TRUE(WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY)));
        EXPECT_TRUE(ShowsTheModel(picture, cartoonEffect, ReadView(view.right, view.bottom)));
    });
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Blends, GpuView, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Cartoon" : "Edges";
                         });

}  // namespace
