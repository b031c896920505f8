/*
 * Builds the aligned BGR pictures the GPU tests draw, either from a colour function or from a
 * file. RowBytes supplies the row length for addressing pixels, for allocating and for checking
 * the file's length, so the three agree.
 */
#include "tests/gpu/test_picture.h"

#include <cstring>
#include <fstream>
#include <iterator>

std::int64_t TestPicture::RowBytes() const {
    // Adding 3 before the whole-number division rounds up: width 5 gives (15 + 3) / 4 * 4 = 16.
    return (std::int64_t{width} * 3 + 3) / 4 * 4;
}

const std::uint8_t* TestPicture::At(int x, int y) const {
    return pixels.data() + y * RowBytes() + std::int64_t{x} * 3;
}

TestPicture MakePicture(int width, int height, const std::function<Bgr(int x, int y)>& colour) {
    TestPicture picture{width, height, {}};
    // Zeroing the whole buffer first is what makes the padding 0, as the loops write pixels only.
    picture.pixels.assign(static_cast<std::size_t>(picture.RowBytes() * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgr c = colour(x, y);
            std::uint8_t* pixel = picture.pixels.data() + y * picture.RowBytes() + x * 3;
            pixel[0] = c.b;
            pixel[1] = c.g;
            pixel[2] = c.r;
        }
    }
    return picture;
}

namespace {

// Reads four bytes, lowest first, so 40, 0, 0, 0 gives 40. The unsigned cast keeps a byte above
// 127 from sign-extending over the others.
std::int32_t ReadInt32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<TestPicture> ReadBuiltinPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    constexpr std::size_t kHeaderBytes = 40;
    // The length is tested first, so the header reads here and below stay inside the buffer.
    if (bytes.size() < kHeaderBytes || ReadInt32(bytes, 0) != 40) {
        return std::nullopt;
    }
    const std::int32_t width = ReadInt32(bytes, 4);
    const std::int32_t height = ReadInt32(bytes, 8);
    const int bitsPerPixel = static_cast<unsigned char>(bytes[14]);
    if (width < 1 || height < 1 || width > 1 << 14 || height > 1 << 14 || bitsPerPixel != 24) {
        return std::nullopt;
    }
    TestPicture picture{width, height, {}};
    const std::int64_t size = picture.RowBytes() * height;
    // The subtraction cannot wrap after the header check. Bytes beyond the last row are ignored.
    if (static_cast<std::int64_t>(bytes.size() - kHeaderBytes) < size) {
        return std::nullopt;
    }
    picture.pixels.assign(bytes.begin() + kHeaderBytes, bytes.begin() + kHeaderBytes + size);
    return picture;
}
