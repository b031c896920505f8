// Reading the committed asset files as bytes, and little-endian fields out of them.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Every byte of the file at path; empty when it cannot be read.
inline std::vector<uint8_t> ReadAssetBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The width-byte little-endian unsigned field at offset; 0 past the end.
inline uint32_t LittleEndianField(const std::vector<uint8_t>& bytes, size_t offset, int width) {
    if (offset + width > bytes.size()) {
        return 0;
    }
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[offset + i];
    }
    return value;
}
