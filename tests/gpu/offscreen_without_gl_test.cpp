// The batch tool's GPU filter where no OpenGL driver can be loaded: a clear reason, no crash.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu/offscreen_edges.h"

namespace {

TEST(OffscreenEdgesWithoutGL, SaysThereIsNoOffscreenOpenGL) {
    // EGL then finds no driver at all; it reads this when first used, which is below.
    ASSERT_EQ(setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no_driver.json", 1), 0);
    const std::vector<std::uint8_t> pixels(4 * 2, 128);
    std::vector<std::uint8_t> result;
    std::string error;
    EXPECT_FALSE(RenderEdgesOffscreen(pixels, 1, 2, false, result, error));
    EXPECT_TRUE(error.starts_with("No offscreen OpenGL: ")) << error;
    EXPECT_TRUE(result.empty());
}

}  // namespace
