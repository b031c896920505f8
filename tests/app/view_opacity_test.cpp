// The view is opaque in every mode: each pixel the window's colour buffer holds has alpha 1,
// though the shader's own alpha is 0.5 in cartoon mode. A compositor that blends windows by
// their alpha (Wayland's) shows the view as X does only then. Run on X and on Wayland.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gl.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> ReadRgba(int x, int y, int width, int height) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Waits until the timer has drawn and swapped `frames` frames, each onto a back buffer that a
// marker colour filled first: a buffer the window system hands back after a swap may hold a
// frame from before. Fails when no frame comes within the deadline.
testing::AssertionResult WaitForFrames(const Rect& view, int frames) {
    constexpr std::uint8_t kMarker[4] = {255, 0, 255, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < frames; ++frame) {
        GLfloat clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(1.0F, 0.0F, 1.0F, 0.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        const int x = view.right / 2, y = view.bottom / 2;
        for (;;) {
            const std::vector<std::uint8_t> centre = ReadRgba(x, y, 1, 1);
            if (centre[0] != kMarker[0] || centre[1] != kMarker[1] || centre[2] != kMarker[2]) {
                break;
            }
            if (Clock::now() > deadline) {
                return testing::AssertionFailure()
                       << "frame " << frame + 1 << " of " << frames << " was not drawn in 20 s";
            }
            ProcessEventsFor(10);
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult AllOpaque(const std::vector<std::uint8_t>& rgba, int width) {
    std::ostringstream first;
    std::size_t count = 0;
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
        if (rgba[at + 3] != 255 && count++ < 3) {
            const std::size_t pixel = at / 4;
            first << " (" << pixel % std::size_t(width) << ", " << pixel / std::size_t(width)
                  << "): alpha " << int(rgba[at + 3]) << ';';
        }
    }
    if (count > 0) {
        return testing::AssertionFailure()
               << count << " pixels are not opaque, among them" << first.str();
    }
    return testing::AssertionSuccess();
}

// The mode (1: CPU filter, 0: GPU filter) and whether CartoonEffect is on.
class ViewOpacity : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(ViewOpacity, EveryPixelOfTheViewHasFullAlpha) {
    const int cpuMode = std::get<0>(GetParam());
    const bool cartoonEffect = std::get<1>(GetParam());
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ASSERT_EQ(dialog.m_bCpuMode, 0) << "the GPU filter is not usable here";
        if (cpuMode == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        if (!cartoonEffect) {
            ClickControl(dialog, IDC_CARTOON);
        }
        ASSERT_EQ(dialog.m_bCpuMode, cpuMode);
        ASSERT_EQ(dialog.m_bCartoonEffect, cartoonEffect);
        const Rect view = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
        // As many frames as a swap chain has buffers, so that each buffer read holds one drawn
        // after the change.
        ASSERT_TRUE(WaitForFrames(view, 4));
        EXPECT_TRUE(AllOpaque(ReadRgba(0, 0, view.right, view.bottom), view.right));
    });
    EXPECT_TRUE(messages.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewOpacity,
                         testing::Combine(testing::Values(1, 0), testing::Bool()),
                         [](const testing::TestParamInfo<ViewOpacity::ParamType>& info) {
                             return std::string(ModeName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "Cartoon" : "Edges");
                         });

}  // namespace
