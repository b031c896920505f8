// Every hostile picture file straight through the decoder, as the dialog and the batch tool
// use it: the picture of the size and pixels the case says, or a refusal with a reason that
// leaves the outputs as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "imaging/image_file.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/hostile_files.h"

namespace {

class DecodingAHostileFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(DecodingAHostileFile, GivesItsPictureOrRefusesItLeavingTheOutputs) {
    const HostileFile& file = GetParam();
    if (const char* why = WhyTheDecoderHereCannot(file)) {
        GTEST_SKIP() << why;
    }
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::filesystem::path path = file.write(folder.Path());

    std::int32_t width = -1;
    std::int32_t height = -1;
    std::vector<std::uint8_t> pixels = {9, 8, 7};
    std::string reason;
    const bool loaded = LoadImageFile(path, width, height, pixels, &reason);
    if (!file.decodes) {
        EXPECT_FALSE(loaded) << "decoded to " << width << " x " << height;
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
        EXPECT_EQ(pixels, (std::vector<std::uint8_t>{9, 8, 7}));
        return;
    }
    ASSERT_TRUE(loaded) << reason;
    ASSERT_EQ(width, file.width);
    ASSERT_EQ(height, file.height);
    ASSERT_EQ(pixels.size(), std::size_t(width) * std::size_t(height) * 3);
    for (const ExpectedPixel& expected : file.pixels) {
        // Buffer row 0 is the bottom row of the picture.
        const std::uint8_t* bgr =
            pixels.data() + (std::size_t(height - 1 - expected.y) * width + expected.x) * 3;
        const int want[3] = {expected.blue, expected.green, expected.red};
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_LE(std::abs(bgr[channel] - want[channel]), expected.tolerance)
                << "channel " << channel << " (blue, green, red) of pixel " << expected.x << ", "
                << expected.y << " is " << int(bgr[channel]) << ", not " << want[channel];
        }
    }
}

std::vector<HostileFile> DecodableHostileFiles() {
    std::vector<HostileFile> decodable;
    for (const HostileFile& file : HostileFiles()) {
        if (file.decodes) {
            decodable.push_back(file);
        }
    }
    return decodable;
}

class DecodingAPicture : public ::testing::TestWithParam<HostileFile> {};

// The decoder's own report of what it filled in: damaged exactly for the damaged files, with
// the rows it names within the picture.
TEST_P(DecodingAPicture, ReportsDamageForTheFilesThatLackPixels) {
    const HostileFile& file = GetParam();
    if (const char* why = WhyTheDecoderHereCannot(file)) {
        GTEST_SKIP() << why;
    }
    if (const char* why = WhyDamageGoesUntoldHere(file)) {
        GTEST_SKIP() << why;
    }
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::string reason;
    const std::unique_ptr<DecodedBitmap> bitmap =
        DecodeImageRows(file.write(folder.Path()), &reason);
    ASSERT_TRUE(bitmap) << reason;
    const PictureDamage damage = bitmap->Damage();
    EXPECT_EQ(damage.damaged, file.damaged);
    if (damage.firstRow >= 0) {
        EXPECT_LE(damage.firstRow, damage.lastRow);
        EXPECT_LT(damage.lastRow, bitmap->Height());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DecodingAHostileFile, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return HostileFileName(info.param); });

INSTANTIATE_TEST_SUITE_P(Table, DecodingAPicture, ::testing::ValuesIn(DecodableHostileFiles()),
                         [](const auto& info) { return HostileFileName(info.param); });

}  // namespace
