// libFuzzer target: arbitrary bytes as a picture file, through LoadImageFile (and Qt's
// decoders behind it) and the repack to aligned rows that the upload needs. Besides crashes
// and sanitizer reports, a buffer of the wrong size or rows that change on the way are
// failures.

#include <unistd.h>

#include <QImageReader>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "imaging/image_file.h"

namespace {

// Pictures whose header claims more pixels than this are left out: the decoder takes them
// (up to its allocation limit), but each would take seconds and gigabytes that finding faults
// does not need.
constexpr long long kMaxFuzzPixels = 1LL << 16;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const std::filesystem::path& InputPath() {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("contoura_fuzz_picture_" + std::to_string(getpid()));
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove(InputPath(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // GIF is not among the formats offered, and Qt's GIF reader makes pictures as large as
    // any frame claims, up to 65535 x 65535, from a few bytes: its inputs would take the time.
    if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) {
        return -1;
    }
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // A top-down BMP claims a negative height.
    const QSize claimed = QImageReader(QString::fromStdString(InputPath().string())).size();
    if (static_cast<long long>(std::abs(claimed.width())) * std::abs(claimed.height()) >
        kMaxFuzzPixels) {
        return -1;  // not worth keeping in the corpus either
    }

    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> packed;
    std::string reason;
    if (!LoadImageFile(InputPath(), width, height, packed, &reason)) {
        Require(packed.empty() && width == 0 && height == 0 && !reason.empty());
        return 0;
    }
    Require(width > 0 && height > 0);
    Require(packed.size() == PackedBufferSize(width, height));

    const std::vector<std::uint8_t> aligned = AlignRows(packed, width, height);
    Require(aligned.size() == AlignedBufferSize(width, height));
    const std::size_t packedRow = PackedRowLength(width), alignedRow = AlignedRowLength(width);
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* source = packed.data() + row * packedRow;
        const std::uint8_t* target = aligned.data() + row * alignedRow;
        Require(std::memcmp(source, target, packedRow) == 0);
        for (std::size_t padding = packedRow; padding < alignedRow; ++padding) {
            Require(target[padding] == 0);
        }
    }
    // Some headers (a GIF's screen) say less than the picture turns out to be; such inputs
    // are checked once but not kept to grow from.
    return static_cast<long long>(width) * height > kMaxFuzzPixels ? -1 : 0;
}
