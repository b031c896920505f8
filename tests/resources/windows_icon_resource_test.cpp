// The icon resource of the Windows build: a group that lists the nine images of the committed
// icon file, each image that file's bytes, and the system's loader handing out each size.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "platform/icon.h"
#include "platform/resources.h"
#include "platform/win32/windows_api.h"
#include "resources/resource_ids.h"
#include "tests/resources/asset_bytes.h"
#include "tests/resources/icon_file.h"

namespace {

// A group icon resource: the icon file's directory, with each image's offset replaced by the
// id of the RT_ICON resource that holds it.
constexpr size_t kGroupEntryBytes = 14;

// An absent resource gives an empty vector, which the exact size check in the first test reports.
std::vector<uint8_t> GroupIcon() {
    const auto bytes = FindResource(RT_GROUP_ICON, IDI_MAIN);
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

struct GroupEntry {
    int width = 0, height = 0, colourCount = 0, planes = 0, depth = 0;
    size_t bytes = 0;
    int iconId = 0;
};

// Size and depth must both match, since the group holds several depths of the same size. Empty
// when no entry fits.
std::optional<GroupEntry> FindGroupEntry(const std::vector<uint8_t>& group, int size, int depth) {
    const int count = static_cast<int>(LittleEndianField(group, 4, 2));
    for (int i = 0; i < count; ++i) {
        // Entries follow the directory header without gaps: entry 2 starts 28 bytes after the
        // header.
        const size_t at = kIconDirectoryBytes + kGroupEntryBytes * i;
        // The count comes from the resource itself, so an entry that would run past the end stops
        // the search.
        if (at + kGroupEntryBytes > group.size()) {
            break;
        }
        GroupEntry entry;
        entry.width = static_cast<int>(LittleEndianField(group, at, 1));
        entry.height = static_cast<int>(LittleEndianField(group, at + 1, 1));
        entry.colourCount = static_cast<int>(LittleEndianField(group, at + 2, 1));
        // The byte at offset 3 is reserved, so it is passed over and the planes start at offset 4.
        entry.planes = static_cast<int>(LittleEndianField(group, at + 4, 2));
        entry.depth = static_cast<int>(LittleEndianField(group, at + 6, 2));
        entry.bytes = LittleEndianField(group, at + 8, 4);
        // Two bytes of id stand where the icon file has a four-byte offset, which makes an entry
        // 14 bytes long instead of 16.
        entry.iconId = static_cast<int>(LittleEndianField(group, at + 12, 2));
        if (entry.width == size && entry.height == size && entry.depth == depth) {
            return entry;
        }
    }
    return std::nullopt;
}

TEST(IconResource, GroupListsAsManyImagesAsTheFile) {
    const std::vector<uint8_t> group = GroupIcon();
    // Checked first and fatally, so the header fields read below are known to be there; an exact
    // match also rules out trailing bytes.
    ASSERT_EQ(group.size(), kIconDirectoryBytes + kGroupEntryBytes * kIconEntries);
    EXPECT_EQ(LittleEndianField(group, 0, 2), 0u);
    EXPECT_EQ(LittleEndianField(group, 2, 2), 1u);  // 1: icon, not cursor
    EXPECT_EQ(LittleEndianField(group, 4, 2), LittleEndianField(Icon(), 4, 2));
}

class IconResourceImageTest : public testing::TestWithParam<IconVariant> {};

// The image is looked up twice by size and depth, in the file's directory and in the group. The
// group's id then leads to the RT_ICON resource, whose bytes must equal those at the file entry's
// offset.
TEST_P(IconResourceImageTest, IsTheFilesImageByteForByte) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry file = EntryAt(index);
    const auto entry = FindGroupEntry(GroupIcon(), size, depth);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->colourCount, file.colourCount);
    EXPECT_EQ(entry->planes, file.planes);
    EXPECT_EQ(entry->bytes, file.bytes);

    const auto image = FindResource(RT_ICON, entry->iconId);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->size(), file.bytes);
    // std::equal takes no end for its second range, so the file must be known to hold all the
    // bytes from that offset.
    ASSERT_LE(file.offset + file.bytes, Icon().size());
    EXPECT_TRUE(std::equal(image->begin(), image->end(), Icon().begin() + file.offset));
}

INSTANTIATE_TEST_SUITE_P(NineImages, IconResourceImageTest, testing::ValuesIn(kIconVariants),
                         VariantName);

// The size of the icon's colour bitmap, in pixels; 0 when it has none.
int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    // Read before the bitmaps are deleted below. An icon without a colour bitmap has a null
    // hbmColor and gives 0.
    const int width =
        info.hbmColor && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap) ? bitmap.bmWidth : 0;
    // GetIconInfo makes new bitmaps that belong to the caller, so both are deleted here; the icon
    // itself stays with whoever passed it.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return width;
}

TEST(IconResource, LoadIconGivesTheSystemsStandardSize) {
    const HICON icon = LoadIcon(IDI_MAIN);
    ASSERT_NE(icon, nullptr);
    // The standard size follows the display's scaling, so it is asked of the system and not
    // assumed to be 32.
    EXPECT_EQ(IconWidth(icon), GetSystemMetrics(SM_CXICON));
}

class IconResourceSizeTest : public testing::TestWithParam<int> {};

TEST_P(IconResourceSizeTest, SystemLoadsTheImageOfThatSize) {
    const int size = GetParam();
    const auto icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAIN),
                                      IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconWidth(icon), size);
    // Loaded without LR_SHARED, so this icon is the test's own to destroy.
    DestroyIcon(icon);

    // The image the system picks for that size is one of the file's images of that size.
    const std::vector<uint8_t> group = GroupIcon();
    // LoadImageW can stretch another image to the size asked for, so the width alone does not show
    // that a fitting image exists. This call names the image chosen. Its parameter is not const,
    // hence the cast.
    const int picked = LookupIconIdFromDirectoryEx(const_cast<uint8_t*>(group.data()), TRUE, size,
                                                   size, LR_DEFAULTCOLOR);
    bool ofThatSize = false;
    // Which depth the system prefers depends on the display, so an image of this size in any of
    // the three depths will do.
    for (const int depth : {4, 8, 24}) {
        const auto entry = FindGroupEntry(group, size, depth);
        ofThatSize = ofThatSize || (entry && entry->iconId == picked);
    }
    EXPECT_TRUE(ofThatSize) << "picked icon " << picked;
}

INSTANTIATE_TEST_SUITE_P(ThreeSizes, IconResourceSizeTest, testing::Values(16, 32, 48),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names the instances 16px, 32px and 48px.
                             return std::to_string(info.param) + "px";
                         });

}  // namespace
