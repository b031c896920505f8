// Reading the built-in picture: a 24-bit bitmap is copied out as it stands; one with another
// bit count says so; one cut shorter than its header claims is refused without a word.
// CONTOURA_BUILTIN_LOADS and CONTOURA_BUILTIN_MESSAGE say which of these this program embeds,
// CONTOURA_BUILTIN_SUITE names the case.

#include <gtest/gtest.h>

#include <string_view>

#include "imaging/builtin_image.h"
#include "tests/support/dialog_driver.h"

namespace {

TEST(CONTOURA_BUILTIN_SUITE, ReadsAsItsBitmapAllows) {
    MessageBoxRecorder messages;
    std::int32_t width = -1, height = -1;
    std::vector<std::uint8_t> pixels = {1, 2, 3};
    const bool loaded = LoadBuiltinImage(width, height, pixels);

    EXPECT_EQ(loaded, bool(CONTOURA_BUILTIN_LOADS));
    if (loaded) {
        // The 2 x 2 bitmap's rows of 6 bytes, as they stand in the resource.
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(pixels,
                  (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    } else {
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_TRUE(pixels.empty());
    }
    const std::string_view expected = CONTOURA_BUILTIN_MESSAGE;
    EXPECT_EQ(messages.Texts(), expected.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{std::string(expected)});
}

}  // namespace
