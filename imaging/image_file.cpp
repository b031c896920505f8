// Picture files through the platform's codec.

#include "imaging/image_file.h"

#include <cstring>
#include <memory>

#include "imaging/bgr_buffer.h"
#include "imaging/file_replacer.h"

namespace {

// The constant false lets a bool function report and leave in one statement; functions that return
// a pointer drop it and return null themselves.
bool Fail(std::string* reason, const std::string& text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

// The bitmap when its packed copy fits in memory's addresses; null, with the reason, if not.
std::unique_ptr<DecodedBitmap> WithinAddresses(std::unique_ptr<DecodedBitmap> bitmap,
                                               std::string* reason) {
    std::size_t bytes = 0;
    // Only the verdict counts here, and the computed size is dropped. On refusal the bitmap, owned
    // by this function, is freed on return.
    if (!CheckedBufferSize(static_cast<std::int64_t>(PackedRowLength(bitmap->Width())),
                           bitmap->Height(), bytes)) {
        Fail(reason, "picture too large");
        return nullptr;
    }
    return bitmap;
}

}  // namespace

std::unique_ptr<DecodedBitmap> DecodeImageRows(const std::filesystem::path& path,
                                               std::string* reason) {
    std::string why;
    // The decoder needs a string to write to, while the caller's reason may be null, hence the
    // local one.
    std::unique_ptr<DecodedBitmap> bitmap = DecodeImageFile(path, why);
    if (!bitmap) {
        Fail(reason, why);
        return nullptr;
    }
    return WithinAddresses(std::move(bitmap), reason);
}

std::unique_ptr<DecodedBitmap> DecodeImageRowsFromBytes(std::span<const std::uint8_t> bytes,
                                                        std::string* reason,
                                                        std::vector<std::string>* notes) {
    std::string why;
    std::unique_ptr<DecodedBitmap> bitmap = DecodeImageBytes(bytes, why, notes);
    if (!bitmap) {
        Fail(reason, why);
        return nullptr;
    }
    return WithinAddresses(std::move(bitmap), reason);
}

bool LoadImageFile(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height,
                   std::vector<std::uint8_t>& pixels, std::string* reason) {
    // A bitmap that comes back has already passed the size check for its packed copy, the same
    // size the buffer below is given.
    const std::unique_ptr<DecodedBitmap> bitmap = DecodeImageRows(path, reason);
    if (!bitmap) {
        return false;
    }
    const std::int32_t w = bitmap->Width();
    const std::int32_t h = bitmap->Height();
    const std::size_t rowBytes = PackedRowLength(w);
    // Filled apart from the caller's vector: this allocation can throw, and the outputs must then
    // still hold their old values.
    std::vector<std::uint8_t> buffer(PackedBufferSize(w, h));
    for (std::int32_t k = 0; k < h; ++k) {
        // Row k from the top, read at its own stride, so nothing between rows is copied.
        const std::uint8_t* source =
            bitmap->Scan0() + static_cast<std::ptrdiff_t>(k) * bitmap->Stride();
        // Turns the picture upside down: with h = 3, source row 0 lands in row 2, and row 2 in row
        // 0. The row number is widened before the multiplication so that the offset of a large
        // picture is not computed in 32 bits.
        std::memcpy(buffer.data() + static_cast<std::size_t>(h - 1 - k) * rowBytes, source,
                    rowBytes);
    }
    width = w;
    height = h;
    pixels = std::move(buffer);
    return true;
}

bool WritePngFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                  const std::uint8_t* pixels, std::string* reason) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return Fail(reason, "no picture to write");
    }
    const std::size_t rowBytes = AlignedRowLength(width);
    std::size_t bytes = 0;
    // Checked before the pointer to the top row is formed, as that offset relies on the whole
    // buffer being addressable.
    if (!CheckedBufferSize(static_cast<std::int64_t>(rowBytes), height, bytes)) {
        return Fail(reason, "picture too large");
    }
    // The buffer starts with the bottom row; the file starts with the top one.
    const std::uint8_t* topRow = pixels + static_cast<std::size_t>(height - 1) * rowBytes;
    std::vector<std::uint8_t> png;
    std::string why;
    // The negative stride makes the encoder step back through the buffer: for 3 rows it reads row
    // 2, then 1, then 0, without a flipped copy. Encoding into memory first means a refused
    // picture never touches the disk.
    if (!EncodePng(width, height, topRow, -static_cast<std::ptrdiff_t>(rowBytes), png, why)) {
        return Fail(reason, why);
    }
    FileReplacer file(path);
    // The result can be dropped: a failure here or in the constructor sticks, Commit then returns
    // false, and Reason() still tells the first cause.
    file.Write(png.data(), png.size());
    if (!file.Commit()) {
        return Fail(reason, file.Reason());
    }
    return true;
}
