#include "imaging/bmp_writer.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "imaging/bgr_buffer.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

class HeaderBytes {
  public:
    void U16(std::uint16_t value) {
        for (int i = 0; i < 2; ++i) {
            m_bytes[m_size++] = std::uint8_t(value >> (8 * i));
        }
    }
    void U32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes[m_size++] = std::uint8_t(value >> (8 * i));
        }
    }
    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_size; }

  private:
    std::array<std::uint8_t, kFileHeaderSize + kInfoHeaderSize> m_bytes{};
    std::size_t m_size = 0;
};

HeaderBytes BmpHeader(std::int32_t width, std::int32_t height, std::uint32_t imageSize) {
    HeaderBytes header;
    header.U16(0x4D42);  // "BM"
    header.U32(kFileHeaderSize + kInfoHeaderSize + imageSize);
    header.U16(0);
    header.U16(0);
    header.U32(kFileHeaderSize + kInfoHeaderSize);
    header.U32(kInfoHeaderSize);
    header.U32(std::uint32_t(width));
    header.U32(std::uint32_t(height));  // positive: bottom row first
    header.U16(1);
    header.U16(24);
    header.U32(0);  // uncompressed
    header.U32(imageSize);
    header.U32(0);
    header.U32(0);
    header.U32(0);
    header.U32(0);
    return header;
}

// A sibling of the target in the same folder, so that the rename cannot cross file systems.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".partial";
    return temporary;
}

}  // namespace

bool WriteBmpFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                  const std::uint8_t* pixels) {
    if (!pixels || width < 0 || height < 0) {
        return false;
    }
    const std::size_t imageSize = AlignedBufferSize(width, height);
    if (imageSize > UINT32_MAX - kFileHeaderSize - kInfoHeaderSize) {
        return false;  // the header's size fields cannot hold it
    }
    const HeaderBytes header = BmpHeader(width, height, std::uint32_t(imageSize));

    const std::filesystem::path temporary = TemporaryBeside(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(header.Data(), 1, header.Size(), file) == header.Size() &&
                   std::fwrite(pixels, 1, imageSize, file) == imageSize;
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
