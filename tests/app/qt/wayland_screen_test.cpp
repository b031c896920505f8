// The view as the Wayland compositor shows it: weston's own screenshot holds, somewhere, the
// view's back buffer pixel for pixel, as an X server shows it. A view whose alpha were below 1
// would come out blended with what lies beneath it. Runs only as a client of a weston started
// with --debug (see run-on-own-wayland), whose screenshooter is then allowed.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/gl.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

namespace fs = std::filesystem;

// The view's back buffer as RGB rows, top row first, as a screenshot stores them.
std::vector<std::uint8_t> ReadViewTopDown(int width, int height) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    std::vector<std::uint8_t> topDown(rgb.size());
    const std::size_t row = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgb.begin() + std::ptrdiff_t(row * y), row,
                    topDown.begin() + std::ptrdiff_t(row * (height - 1 - y)));
    }
    return topDown;
}

// weston-screenshooter writes the whole screen into a PNG file in its working folder.
std::optional<QImage> Screenshot() {
    const fs::path folder = UniqueTempPath("screen");
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const ChildProcessResult shot = RunChildProcess(CONTOURA_WESTON_SCREENSHOOTER, {});
    fs::current_path(previous);
    std::optional<QImage> image;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        image = QImage(QString::fromStdString(entry.path().string()))
                    .convertToFormat(QImage::Format_RGB888);
    }
    fs::remove_all(folder);
    if (!shot.finished || shot.exitCode != 0 || !image || image->isNull()) {
        ADD_FAILURE() << "weston-screenshooter gave no picture (started " << shot.started
                      << ", exit code " << shot.exitCode << "): " << shot.standardError;
        return std::nullopt;
    }
    return image;
}

bool ShowsAt(const QImage& screen, const std::vector<std::uint8_t>& view, int width, int height,
             int left, int top) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* shown = screen.constScanLine(top + y) + std::ptrdiff_t(left) * 3;
        if (!std::equal(shown, shown + std::ptrdiff_t(width) * 3,
                        view.begin() + std::ptrdiff_t(y) * width * 3)) {
            return false;
        }
    }
    return true;
}

// Whether the screen shows the view's pixels, unchanged, at some place.
bool ScreenShows(const QImage& screen, const std::vector<std::uint8_t>& view, int width,
                 int height) {
    for (int top = 0; top + height <= screen.height(); ++top) {
        for (int left = 0; left + width <= screen.width(); ++left) {
            if (ShowsAt(screen, view, width, height, left, top)) {
                return true;
            }
        }
    }
    return false;
}

class ViewOnTheWaylandScreen : public testing::TestWithParam<bool> {};

TEST_P(ViewOnTheWaylandScreen, ShowsTheBackBuffersColoursUnblended) {
    if (!std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "not a Wayland client";
    }
    const bool cartoonEffect = GetParam();
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ASSERT_EQ(dialog.m_bCpuMode, 0) << "the GPU filter is not usable here";
        if (!cartoonEffect) {
            ClickControl(dialog, IDC_CARTOON);
        }
        const Rect view = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
        // Every frame shows the same picture; the one read back is the one on the screen once
        // the compositor has had a few of them.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<std::uint8_t> pixels;
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < deadline) {
            ProcessEventsFor(100);
            pixels = ReadViewTopDown(view.right, view.bottom);
            const std::optional<QImage> screen = Screenshot();
            ASSERT_TRUE(screen);
            shown = ScreenShows(*screen, pixels, view.right, view.bottom);
        }
        EXPECT_TRUE(shown) << "the screen does not show the view's " << view.right << " x "
                           << view.bottom << " pixels as they are";
    });
    EXPECT_TRUE(messages.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Blends, ViewOnTheWaylandScreen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Cartoon" : "Edges";
                         });

}  // namespace
