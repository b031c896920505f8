// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// setjmp in DecodePlainJpeg, before any C++ object with a destructor was made after it.

#include "tools/edges/jpeg_rows.h"

#include "tools/edges/picture_input.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// The codes of libjpeg's messages.
#include <jerror.h>

namespace {

// The platform decoder's allocation limit, for pictures held at 4 bytes per pixel: a picture
// above it is refused there, and must be here too.
constexpr std::uint64_t kPlatformLimitBytes = std::uint64_t{1024} << 20;

constexpr unsigned kIccMarker = JPEG_APP0 + 2;
constexpr unsigned kExifMarker = JPEG_APP0 + 1;

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Where the data ran out: the first row of the block row being decoded when libjpeg
    // found the end, or -1 when it ran out before the rows were read (a file of several
    // scans is read whole first).
    bool readingRows = false;
    bool dataEnded = false;
    std::int32_t firstMissingRow = -1;
};

[[noreturn]] void JumpOnError(j_common_ptr decoder) {
    std::longjmp(reinterpret_cast<ErrorJump*>(decoder->err)->jump, 1);
}

// Warnings are not errors: libjpeg goes on as it would for Qt. For data that ends early (a
// file cut short, or a header that claims more rows than the scan gives) it fills every
// block that lacks data with grey, and says so once.
void NoteWarning(j_common_ptr common, int level) {
    auto* error = reinterpret_cast<ErrorJump*>(common->err);
    const int code = error->manager.msg_code;
    if (level < 0 && !error->dataEnded && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        error->dataEnded = true;
        const auto* decoder = reinterpret_cast<j_decompress_ptr>(common);
        if (error->readingRows) {
            // One block row is max_v_samp_factor blocks of 8 rows high.
            error->firstMissingRow = static_cast<std::int32_t>(decoder->input_iMCU_row) *
                                     decoder->max_v_samp_factor * DCTSIZE;
        }
    }
    if (level < 0) {
        ++error->manager.num_warnings;
    }
}

void IgnoreMessage(j_common_ptr) {}

unsigned ReadUnsigned(const JOCTET* bytes, int size, bool bigEndian) {
    unsigned value = 0;
    for (int i = 0; i < size; ++i) {
        value |= static_cast<unsigned>(bytes[bigEndian ? i : size - 1 - i]) << (8 * (size - 1 - i));
    }
    return value;
}

// True when the EXIF block names no orientation or the upright one (1); false for any other,
// and for a block this does not understand.
bool ExifIsUpright(const jpeg_saved_marker_ptr marker) {
    const JOCTET* data = marker->data;
    const unsigned length = marker->data_length;
    if (length < 6 || std::memcmp(data, "Exif\0\0", 6) != 0) {
        return true;  // some other APP1 block, which Qt ignores too
    }
    const JOCTET* tiff = data + 6;
    const unsigned size = length - 6;
    if (size < 8 || (std::memcmp(tiff, "II", 2) != 0 && std::memcmp(tiff, "MM", 2) != 0)) {
        return false;
    }
    const bool big = tiff[0] == 'M';
    const unsigned ifd = ReadUnsigned(tiff + 4, 4, big);
    if (ifd > size - 2 || size < 2) {
        return false;
    }
    const unsigned entries = ReadUnsigned(tiff + ifd, 2, big);
    for (unsigned k = 0; k < entries; ++k) {
        const unsigned entry = ifd + 2 + 12 * k;
        if (entry + 12 > size) {
            return false;
        }
        if (ReadUnsigned(tiff + entry, 2, big) == 0x0112) {  // Orientation, a SHORT
            return ReadUnsigned(tiff + entry + 8, 2, big) == 1;
        }
    }
    return true;
}

// Whether the header leaves the pixels as the plain decode gives them.
bool IsPlain(const jpeg_decompress_struct& decoder) {
    if (decoder.num_components != 3 || decoder.jpeg_color_space != JCS_YCbCr ||
        decoder.data_precision != 8 || decoder.image_width == 0 || decoder.image_height == 0) {
        return false;
    }
    if (std::uint64_t{decoder.image_width} * decoder.image_height * 4 > kPlatformLimitBytes) {
        return false;
    }
    for (jpeg_saved_marker_ptr marker = decoder.marker_list; marker; marker = marker->next) {
        if (marker->marker == kIccMarker ||
            (marker->marker == kExifMarker && !ExifIsUpright(marker))) {
            return false;
        }
    }
    return true;
}

// The decode itself, free of C++ objects with destructors between setjmp and longjmp.
bool Decode(std::span<const std::uint8_t> file, std::int32_t& width, std::int32_t& height,
            std::unique_ptr<std::uint8_t[]>& rows, PictureDamage& damage) {
    jpeg_decompress_struct decoder;
    ErrorJump error;
    decoder.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    error.manager.emit_message = NoteWarning;
    error.manager.output_message = IgnoreMessage;
    std::uint8_t* volatile pixels = nullptr;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&decoder);
        delete[] pixels;
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_save_markers(&decoder, kIccMarker, 0xFFFF);
    jpeg_save_markers(&decoder, kExifMarker, 0xFFFF);
    if (jpeg_read_header(&decoder, TRUE) != JPEG_HEADER_OK || !IsPlain(decoder)) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    // Qt's reader at its default quality: the accurate transform and smooth upsampling.
    decoder.out_color_space = JCS_EXT_BGR;
    decoder.dct_method = JDCT_ISLOW;
    decoder.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&decoder);
    const std::size_t rowBytes = std::size_t{decoder.output_width} * 3;
    pixels = new (std::nothrow) std::uint8_t[rowBytes * decoder.output_height];
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&decoder);
        throw std::bad_alloc();
    }
    error.readingRows = true;
    while (decoder.output_scanline < decoder.output_height) {
        // The file's top row is the buffer's last.
        JSAMPROW row = pixels + rowBytes * (decoder.output_height - 1 - decoder.output_scanline);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    width = static_cast<std::int32_t>(decoder.output_width);
    height = static_cast<std::int32_t>(decoder.output_height);
    jpeg_destroy_decompress(&decoder);
    rows.reset(pixels);
    if (error.dataEnded) {
        damage.damaged = true;
        damage.fill = DamageFill::kGrey;
        // libjpeg reads ahead of the blocks it decodes, so it finds the end up to a few block
        // rows early. A block row decodes from left to right, so from where the data ran out
        // down every row ends in the grey of a block without data.
        std::int32_t first = height;
        const auto endsGrey = [&](std::int32_t rowFromTop) {
            const std::uint8_t* end = pixels + rowBytes * (height - rowFromTop);
            return end[-3] == 128 && end[-2] == 128 && end[-1] == 128;
        };
        while (error.firstMissingRow >= 0 && first > error.firstMissingRow && endsGrey(first - 1)) {
            --first;
        }
        if (first >= 0 && first < height) {
            damage.firstRow = first;
            damage.lastRow = height - 1;
        }
    }
    return true;
}

}  // namespace

bool DecodePlainJpeg(std::span<const std::uint8_t> file, PlainJpeg& picture) {
    // libjpeg counts a source's bytes in an unsigned long, 32 bits on Windows.
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8 ||
        file.size() > std::numeric_limits<unsigned long>::max()) {
        return false;
    }
    PlainJpeg decoded;
    if (!Decode(file, decoded.width, decoded.height, decoded.rows, decoded.damage)) {
        return false;
    }
    picture = std::move(decoded);
    return true;
}

bool DecodePlainJpeg(const std::filesystem::path& path, PlainJpeg& picture) {
    std::string ignored;
    const std::unique_ptr<InputBytes> file = ReadInputBytes(path, ignored);
    return file && DecodePlainJpeg(file->Bytes(), picture);
}
