// What the BMP writer's tests share: a picture whose padding must never reach a file, and a
// folder holding an existing file that a failed write must leave as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"

using Bytes = std::vector<std::uint8_t>;

// An aligned picture whose padding holds 0xCD, which must never reach the file.
inline Bytes AlignedPicture(int width, int height) {
    const std::size_t row = AlignedRowLength(width);
    Bytes pixels(row * height, 0xCD);
    for (int r = 0; r < height; ++r) {
        for (int j = 0; j < width * 3; ++j) {
            pixels[r * row + j] = static_cast<std::uint8_t>((r * 31 + j * 7) % 256);
        }
    }
    return pixels;
}

class BmpFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(WriteFileBytes(m_existing, m_oldContent));
    }

    // The existing file still holds its old bytes and the folder holds nothing new.
    void ExpectNothingChanged(const std::set<std::string>& namesBefore) {
        EXPECT_EQ(ReadFileBytes(m_existing), m_oldContent);
        EXPECT_EQ(m_folder.Names(), namesBefore);
    }

    TemporaryFolder m_folder;
    const std::filesystem::path m_existing = m_folder / "existing.bmp";
    const Bytes m_oldContent = {'o', 'l', 'd'};
    const Bytes m_pixels = AlignedPicture(64, 64);
};
