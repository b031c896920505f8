// The .bmp file the build writes for windres, from the committed .dib and a file header of
// its own making: the system's loader reads it as the committed picture.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"
#include "tests/resources/asset_bytes.h"

namespace {

constexpr size_t kInfoHeaderBytes = 40;

TEST(BuiltinPictureBmpFile, SystemLoaderReadsTheCommittedPicture) {
    const std::vector<uint8_t> dib = ReadAssetBytes(CONTOURA_BUILTIN_PICTURE_FILE);
    ASSERT_GT(dib.size(), kInfoHeaderBytes);
    const auto bitmap =
        static_cast<HBITMAP>(LoadImageW(nullptr, Utf16(CONTOURA_BUILTIN_PICTURE_BMP).c_str(),
                                        IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr) << CONTOURA_BUILTIN_PICTURE_BMP;
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, static_cast<LONG>(LittleEndianField(dib, 4, 4)));
    EXPECT_EQ(section.dsBm.bmHeight, static_cast<LONG>(LittleEndianField(dib, 8, 4)));
    EXPECT_EQ(section.dsBm.bmBitsPixel, LittleEndianField(dib, 14, 2));
    // The rows, bottom first in both, from where the file header says they start.
    const size_t pixelBytes = dib.size() - kInfoHeaderBytes;
    ASSERT_EQ(static_cast<size_t>(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight, pixelBytes);
    EXPECT_EQ(std::memcmp(section.dsBm.bmBits, dib.data() + kInfoHeaderBytes, pixelBytes), 0);
    DeleteObject(bitmap);
}

}  // namespace
