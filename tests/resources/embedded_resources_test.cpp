// The resources as the program finds them through the platform layer: each the committed
// file's bytes or text, the icon one shared handle, and ids or types nothing was embedded
// under found as absent, also where a 16-bit resource id would wrap around to a real one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/icon.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "tests/resources/asset_bytes.h"

namespace {

// An absent resource becomes an empty vector, which cannot equal a file already checked not to be
// empty.
std::vector<uint8_t> Bytes(const std::optional<std::span<const std::uint8_t>>& resource) {
    return resource ? std::vector<uint8_t>(resource->begin(), resource->end())
                    : std::vector<uint8_t>{};
}

TEST(EmbeddedResources, AboutItemIsTheTextOfItsFile) {
    const std::vector<uint8_t> file = ReadAssetBytes(CONTOURA_ABOUT_MENU_ITEM_FILE);
    // A missing file reads as empty and so does a missing string; without this check the two would
    // match and the test would pass.
    ASSERT_FALSE(file.empty());
    // The whole file is compared, so a line break at its end would have to be in the string as
    // well.
    EXPECT_EQ(LoadString(IDS_ABOUT), std::string(file.begin(), file.end()));
}

TEST(EmbeddedResources, BuiltinPictureIsTheDibByteForByte) {
    const std::vector<uint8_t> file = ReadAssetBytes(CONTOURA_BUILTIN_PICTURE_FILE);
    ASSERT_FALSE(file.empty());
    const auto resource = FindResource(RT_BITMAP, IDB_DEFAULT);
    ASSERT_TRUE(resource.has_value());
    // Comparing the sizes first makes a length mismatch show both numbers; the check of the
    // contents only says that they differ, without printing the picture's bytes.
    ASSERT_EQ(resource->size(), file.size());
    EXPECT_TRUE(Bytes(resource) == file);
}

TEST(EmbeddedResources, ShaderIsItsSourceFileByteForByte) {
    const std::vector<uint8_t> file = ReadAssetBytes(CONTOURA_EDGE_SHADER_FILE);
    ASSERT_FALSE(file.empty());
    // This type is a name, while RT_BITMAP is one of the system's predefined numeric types, so the
    // two tests cover both ways of naming a type.
    const auto resource = FindResource("IDR_DATA", IDR_SHADER);
    ASSERT_TRUE(resource.has_value());
    EXPECT_EQ(Bytes(resource), file);
}

TEST(EmbeddedResources, IconIsOneHandleForTheWholeRun) {
    const HICON icon = LoadIcon(IDI_MAIN);
    ASSERT_NE(icon, nullptr);
    // Equal handles show that the second lookup did not make another icon; a loader that created a
    // new one on each call would fail here.
    EXPECT_EQ(LoadIcon(IDI_MAIN), icon);
}

// One lookup that must come back empty-handed. The lambdas capture nothing, so they convert to a
// plain function pointer, and the lookup runs in the test body, not when the test is registered.
struct AbsentResource {
    const char* name;
    bool (*found)();
};

void PrintTo(const AbsentResource& absent, std::ostream* out) {
    *out << absent.name;
}

class AbsentResourceTest : public testing::TestWithParam<AbsentResource> {};

// Each lambda turns its own form of absence, an empty string, no value or a null handle, into
// false. For the ids past 16 bits, a lookup that cut the id down would find the real resource: 5 +
// 0x10000 is 65541, whose low 16 bits are 5 again.
TEST_P(AbsentResourceTest, IsNotFound) {
    EXPECT_FALSE(GetParam().found());
}

// Ids past 16 bits are the embedded ones plus 0x10000.
INSTANTIATE_TEST_SUITE_P(
    Lookups, AbsentResourceTest,
    testing::Values(
        AbsentResource{"StringOfAnotherId", [] { return !LoadString(IDS_ABOUT + 1).empty(); }},
        AbsentResource{"StringIdPastSixteenBits",
                       [] { return !LoadString(IDS_ABOUT + 0x10000).empty(); }},
        AbsentResource{"NegativeStringId", [] { return !LoadString(-1).empty(); }},
        AbsentResource{"BitmapOfAnotherId",
                       [] { return FindResource(RT_BITMAP, IDB_DEFAULT + 1).has_value(); }},
        AbsentResource{"BitmapIdPastSixteenBits",
                       [] { return FindResource(RT_BITMAP, IDB_DEFAULT + 0x10000).has_value(); }},
        AbsentResource{"BitmapIdZero", [] { return FindResource(RT_BITMAP, 0).has_value(); }},
        AbsentResource{"NegativeBitmapId", [] { return FindResource(RT_BITMAP, -1).has_value(); }},
        AbsentResource{"DataOfAnotherId",
                       [] { return FindResource("IDR_DATA", IDR_SHADER + 1).has_value(); }},
        AbsentResource{"DataIdPastSixteenBits",
                       [] { return FindResource("IDR_DATA", IDR_SHADER + 0x10000).has_value(); }},
        AbsentResource{"TypeNothingIsEmbeddedAs",
                       [] { return FindResource("IDR_TEXT", IDR_SHADER).has_value(); }},
        AbsentResource{"EmptyTypeName", [] { return FindResource("", IDR_SHADER).has_value(); }},
        AbsentResource{
            "TypeNameCutShortByANul",
            [] {
                // The length 10 is needed: 8 letters, the NUL and the X. Built without it, the
                // view would end at the NUL and name the real type. A lookup that handed the
                // characters on as a C string would lose the rest in the same way and wrongly
                // succeed.
                return FindResource(std::string_view("IDR_DATA\0X", 10), IDR_SHADER).has_value();
            }},
        AbsentResource{"IconOfAnotherId", [] { return LoadIcon(IDI_MAIN + 1) != nullptr; }},
        AbsentResource{"IconIdPastSixteenBits",
                       [] { return LoadIcon(IDI_MAIN + 0x10000) != nullptr; }}),
    [](const testing::TestParamInfo<AbsentResource>& info) { return info.param.name; });

}  // namespace
