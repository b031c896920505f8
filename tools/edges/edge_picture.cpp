// The CPU path reads the decoded rows a band at a time and writes a BMP file as the bands
// come, so that besides the decoded picture it holds only a band; PNG needs the whole edge
// image for its encoder (a JPEG decoded here is filtered in place for it), and the GPU the
// whole picture for its texture.

#include "tools/edges/edge_picture.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gpu/offscreen_edges.h"
#include "imaging/bgr_buffer.h"
#include "imaging/image_file.h"
#include "tools/edges/banded_edges.h"
#include "tools/edges/jpeg_rows.h"
#include "tools/edges/picture_input.h"

namespace {

// The name as the user gave it: on Linux its bytes, whatever they are.
std::string DisplayName(const std::filesystem::path& path, const char* stream) {
    if (path.empty()) {
        return "\"\"";
    }
    return path == kStandardStream ? stream : path.string();
}

// The picture as an aligned BGR buffer, bottom row first, padding zeroed.
std::vector<std::uint8_t> AlignedCopy(const PictureRows& picture) {
    std::vector<std::uint8_t> pixels(AlignedBufferSize(picture.width, picture.height));
    const std::size_t rowBytes = AlignedRowLength(picture.width);
    for (std::int32_t row = 0; row < picture.height; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                    picture.top + picture.stride * (picture.height - 1 - row),
                    PackedRowLength(picture.width));
    }
    return pixels;
}

// Writes height rows, rowStride bytes apart, bottom row first, in the job's format.
bool WriteRows(EdgeOutput& output, PictureFormat format, std::int32_t width, std::int32_t height,
               const std::uint8_t* rows, std::size_t rowStride, std::string& reason) {
    if (format == PictureFormat::kPng) {
        return WritePng(output, width, height, rows, rowStride, reason);
    }
    BmpRowWriter writer(output, width);
    if (!writer.WriteHeader(height, reason)) {
        return false;
    }
    if (!writer.WriteRows(rows, rowStride, height)) {
        reason = output.Reason();
        return false;
    }
    return true;
}

// A decoded picture: the tool's own JPEG buffer (bottom row first, ours to filter in place)
// or the platform decoder's bitmap (top row first, only to be read).
struct DecodedPicture {
    PlainJpeg jpeg;
    std::unique_ptr<DecodedBitmap> bitmap;

    PictureDamage Damage() const { return bitmap ? bitmap->Damage() : jpeg.damage; }
    PictureRows Rows() const {
        if (bitmap) {
            return {bitmap->Scan0(), bitmap->Stride(), bitmap->Width(), bitmap->Height()};
        }
        const auto rowBytes = static_cast<std::ptrdiff_t>(PackedRowLength(jpeg.width));
        return {jpeg.rows.get() + rowBytes * (jpeg.height - 1), -rowBytes, jpeg.width, jpeg.height};
    }
    void Release() {
        jpeg = {};
        bitmap.reset();
    }
};

// The edge image as one packed buffer, bottom row first, for the PNG encoder: the JPEG
// buffer filtered in place, or a new buffer filtered from the bitmap, which is then freed.
std::unique_ptr<std::uint8_t[]> WholeEdgeImage(DecodedPicture& decoded,
                                               const EdgeSettings& settings) {
    const PictureRows picture = decoded.Rows();
    if (!decoded.bitmap) {
        SobelImageWith(settings.filter, picture.height, settings.cartoon ? 1 : 0, picture.width,
                       decoded.jpeg.rows.get());
        return std::move(decoded.jpeg.rows);
    }
    auto edges = std::make_unique_for_overwrite<std::uint8_t[]>(
        PackedBufferSize(picture.width, picture.height));
    const std::size_t rowBytes = PackedRowLength(picture.width);
    std::size_t filled = 0;
    FilterInBands(picture, settings.cartoon, settings.filter, settings.bandRows,
                  [&](const std::uint8_t* rows, std::int32_t count) {
                      const std::size_t bytes = static_cast<std::size_t>(count) * rowBytes;
                      std::memcpy(edges.get() + filled, rows, bytes);
                      filled += bytes;
                      return true;
                  });
    decoded.Release();
    return edges;
}

// The whole path after decoding; false with the reason for a failed write.
bool FilterAndWrite(DecodedPicture& decoded, const PictureJob& job, const EdgeSettings& settings,
                    std::string& message) {
    const PictureRows picture = decoded.Rows();
    const std::string outName = DisplayName(job.output, "standard output");
    std::string reason;
    if (settings.gpu) {
        const std::vector<std::uint8_t> pixels = AlignedCopy(picture);
        decoded.Release();
        std::vector<std::uint8_t> edges;
        if (!RenderEdgesOffscreen(pixels, picture.width, picture.height, settings.cartoon, edges,
                                  reason)) {
            message = "cannot filter on the GPU: " + reason;
            return false;
        }
        EdgeOutput output(job.output, settings.flush);
        if (!WriteRows(output, job.format, picture.width, picture.height, edges.data(),
                       AlignedRowLength(picture.width), reason) ||
            !output.Commit()) {
            message =
                "cannot write " + outName + ": " + (reason.empty() ? output.Reason() : reason);
            return false;
        }
        return true;
    }
    const std::size_t rowBytes = PackedRowLength(picture.width);
    if (job.format == PictureFormat::kPng) {
        const std::unique_ptr<std::uint8_t[]> edges = WholeEdgeImage(decoded, settings);
        EdgeOutput output(job.output, settings.flush);
        if (!WritePng(output, picture.width, picture.height, edges.get(), rowBytes, reason) ||
            !output.Commit()) {
            message =
                "cannot write " + outName + ": " + (reason.empty() ? output.Reason() : reason);
            return false;
        }
        return true;
    }
    EdgeOutput output(job.output, settings.flush);
    BmpRowWriter writer(output, picture.width);
    if (!writer.WriteHeader(picture.height, reason)) {
        message = "cannot write " + outName + ": " + reason;
        return false;
    }
    const bool written =
        FilterInBands(picture, settings.cartoon, settings.filter, settings.bandRows,
                      [&](const std::uint8_t* rows, std::int32_t count) {
                          return writer.WriteRows(rows, rowBytes, count);
                      });
    if (!written || !output.Commit()) {
        message = "cannot write " + outName + ": " + output.Reason();
        return false;
    }
    return true;
}

}  // namespace

bool MakeEdgePicture(const PictureJob& job, const EdgeSettings& settings, std::string& message,
                     std::string& damage, std::vector<std::string>* notes,
                     const BeforeDecoding& beforeDecoding) {
    const std::string inName = DisplayName(job.input, "standard input");
    try {
        std::string reason;
        std::unique_ptr<InputBytes> input = ReadInputBytes(job.input, reason);
        if (!input) {
            message = "cannot read " + inName + ": " + reason;
            return false;
        }
        if (beforeDecoding) {
            beforeDecoding(input->Bytes());
        }
        DecodedPicture decoded;
        std::vector<std::string> said;
        if (!DecodePlainJpeg(input->Bytes(), decoded.jpeg)) {
            decoded.bitmap = DecodeImageRowsFromBytes(input->Bytes(), &reason, &said);
        }
        input.reset();
        if (notes != nullptr) {
            for (const std::string& line : said) {
                notes->push_back(inName + ": " + line);
            }
        }
        if (!decoded.jpeg.rows && !decoded.bitmap) {
            message = "cannot read " + inName + ": " + reason;
            return false;
        }
        if (const PictureDamage filled = decoded.Damage(); filled.damaged) {
            damage = inName + ": " + DamageDescription(filled);
            if (settings.strict) {
                message = damage + " (--strict: not written)";
                return false;
            }
        }
        return FilterAndWrite(decoded, job, settings, message);
    } catch (const std::bad_alloc&) {
        message = "not enough memory for " + inName;
        return false;
    }
}
