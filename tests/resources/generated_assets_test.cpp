// The generators in tools/assets reproduce the committed files exactly, so the committed
// bytes can always be rebuilt from source.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/resources/asset_bytes.h"

namespace {

// The name serves both as the output's file name and as the suffix of the test's name, so it is
// limited to letters, digits and underscores.
struct GeneratedAsset {
    const char* name;
    const char* generator;
    const char* committedFile;
};

void PrintTo(const GeneratedAsset& asset, std::ostream* out) {
    *out << "the " << asset.name << " " << asset.committedFile;
}

class GeneratedAssetTest : public testing::TestWithParam<GeneratedAsset> {};

TEST_P(GeneratedAssetTest, GeneratorReproducesCommittedFileByteForByte) {
    const GeneratedAsset& asset = GetParam();
    // The process id and the asset's name keep tests that run at the same time out of each other's
    // directories.
    const std::filesystem::path directory =
        std::filesystem::path(testing::TempDir()) /
        ("contoura_assets_" + std::to_string(getpid()) + "_" + asset.name);
    std::filesystem::create_directories(directory);
    const std::filesystem::path output = directory / asset.name;
    // The quotes keep a path with spaces as one shell argument; the paths themselves must not
    // contain a single quote.
    const std::string command = std::string("'") + asset.generator + "' '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<uint8_t> generated = ReadAssetBytes(output.string());
    const std::vector<uint8_t> committed = ReadAssetBytes(asset.committedFile);
    // Both files are in memory by now, and removing the directory before the comparisons means
    // that a mismatch does not leave it behind.
    std::filesystem::remove_all(directory);
    // Two unreadable files would both be empty and compare equal, so the committed one must have
    // content.
    ASSERT_FALSE(committed.empty()) << asset.committedFile;
    ASSERT_EQ(generated.size(), committed.size());
    EXPECT_TRUE(generated == committed)
        << asset.committedFile << " differs from what the generator writes; "
        << "run scripts/generate-assets and commit the result";
}

INSTANTIATE_TEST_SUITE_P(
    CommittedAssets, GeneratedAssetTest,
    testing::Values(
        GeneratedAsset{"picture", CONTOURA_PAINT_BUILTIN_PICTURE, CONTOURA_BUILTIN_PICTURE_FILE},
        GeneratedAsset{"icon", CONTOURA_PAINT_ICON, CONTOURA_ICON_FILE},
        GeneratedAsset{"scalable_icon", CONTOURA_PAINT_ICON_SVG, CONTOURA_ICON_SVG_FILE}),
    [](const testing::TestParamInfo<GeneratedAsset>& info) { return info.param.name; });

}  // namespace
