// The CPU path reads the decoder's rows a band at a time and writes a BMP file as the bands
// come, so that besides the decoded picture it holds only a band; PNG needs the whole edge
// image for its encoder, and the GPU the whole picture for its texture.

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
#include "tools/edges/standard_input.h"

namespace {

std::string DisplayName(const std::filesystem::path& path, const char* stream) {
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

// The whole path after decoding; false with the reason for a failed write.
bool FilterAndWrite(std::unique_ptr<DecodedBitmap> bitmap, const PictureJob& job,
                    const EdgeSettings& settings, std::string& message) {
    const PictureRows picture{bitmap->Scan0(), bitmap->Stride(), bitmap->Width(), bitmap->Height()};
    const std::string outName = DisplayName(job.output, "standard output");
    std::string reason;
    if (settings.gpu) {
        const std::vector<std::uint8_t> pixels = AlignedCopy(picture);
        bitmap.reset();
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
        std::vector<std::uint8_t> edges(PackedBufferSize(picture.width, picture.height));
        std::size_t filled = 0;
        FilterInBands(picture, settings.cartoon, settings.filter, settings.bandRows,
                      [&](const std::uint8_t* rows, std::int32_t count) {
                          const std::size_t bytes = static_cast<std::size_t>(count) * rowBytes;
                          std::memcpy(edges.data() + filled, rows, bytes);
                          filled += bytes;
                          return true;
                      });
        bitmap.reset();
        EdgeOutput output(job.output, settings.flush);
        if (!WritePng(output, picture.width, picture.height, edges.data(), rowBytes, reason) ||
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

bool MakeEdgePicture(const PictureJob& job, const EdgeSettings& settings, std::string& message) {
    const std::string inName = DisplayName(job.input, "standard input");
    try {
        std::unique_ptr<StandardInputFile> standardInput;
        std::filesystem::path source = job.input;
        if (job.input == kStandardStream) {
            standardInput = std::make_unique<StandardInputFile>();
            if (!standardInput->IsOk()) {
                message = "cannot read standard input: " + standardInput->Reason();
                return false;
            }
            source = standardInput->Path();
        }
        std::string reason;
        std::unique_ptr<DecodedBitmap> bitmap = DecodePlainJpeg(source);
        if (!bitmap) {
            bitmap = DecodeImageRows(source, &reason);
        }
        if (!bitmap) {
            message = "cannot read " + inName + ": " + reason;
            return false;
        }
        standardInput.reset();
        return FilterAndWrite(std::move(bitmap), job, settings, message);
    } catch (const std::bad_alloc&) {
        message = "not enough memory for " + inName;
        return false;
    }
}
