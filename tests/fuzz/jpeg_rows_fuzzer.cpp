// libFuzzer target: arbitrary bytes through the batch tool's own JPEG path (libjpeg straight
// into BGR rows, with its reading of the EXIF block), from the file's bytes. Besides crashes
// and sanitizer reports, a refusal that touched the picture, a picture of another size than
// its frame header's, or one whose pixels are not those Qt's reader gives (the decoder of
// every other picture on Linux, turned as the file says) is a failure.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "tools/edges/jpeg_rows.h"

namespace {

// Pictures whose frame claims more pixels than this are left out: the tool decodes up to its
// limit of 268 million, which would take seconds and gigabytes that finding faults does not
// need.
constexpr std::uint64_t kMaxFuzzPixels = 1 << 18;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr decoder) {
    std::longjmp(reinterpret_cast<ErrorJump*>(decoder->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// The frame's size as libjpeg reads the header; false when it cannot.
bool HeaderSize(const std::uint8_t* data, std::size_t size, std::uint64_t& width,
                std::uint64_t& height) {
    jpeg_decompress_struct decoder;
    ErrorJump error;
    decoder.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    error.manager.output_message = IgnoreMessage;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, data, static_cast<unsigned long>(size));
    const bool read = jpeg_read_header(&decoder, TRUE) == JPEG_HEADER_OK;
    width = decoder.image_width;
    height = decoder.image_height;
    jpeg_destroy_decompress(&decoder);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt's reader warns of every damaged stream it reads, a line per input.
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t width = 0, height = 0;
    if (HeaderSize(data, size, width, height) && width * height > kMaxFuzzPixels) {
        return -1;
    }
    PlainJpeg picture;
    picture.width = -5;
    if (!DecodePlainJpeg(std::span<const std::uint8_t>(data, size), picture)) {
        Require(picture.width == -5 && picture.height == 0 && !picture.rows);
        return 0;
    }
    Require(picture.rows != nullptr);
    Require(std::uint64_t(picture.width) == width && std::uint64_t(picture.height) == height);

    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer file(&bytes);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QImage shown = reader.read().convertToFormat(QImage::Format_BGR888);
    Require(shown.width() == picture.width && shown.height() == picture.height);
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        // The tool's rows are bottom row first.
        const std::uint8_t* row =
            picture.rows.get() + std::size_t(picture.height - 1 - y) * rowBytes;
        Require(std::memcmp(row, shown.constScanLine(y), rowBytes) == 0);
    }
    return 0;
}
