// Each band is filtered together with the original row on either side of it, which its
// outer rows need; the two extra rows' own output is thrown away, except at the picture's
// bottom and top, where the band's outer rows are the picture's and come out as in the whole.

#include "tools/edges/banded_edges.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "imaging/bgr_buffer.h"

bool FilterInBands(const PictureRows& picture, bool cartoon, const SobelRunOptions& options,
                   std::int32_t bandRows, const EdgeRowsSink& sink) {
    const std::int32_t height = picture.height;
    if (height <= 0 || picture.width <= 0) {
        return true;
    }
    const std::int32_t band = std::clamp(bandRows, 1, height);
    const std::size_t rowBytes = PackedRowLength(picture.width);
    // Two rows more than a band, in a wider type: a band may be the whole picture.
    const std::size_t bufferBytes = PackedBufferSize(picture.width, 1) *
                                    (static_cast<std::size_t>(std::min(band, height - 1)) + 2);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferBytes);
    for (std::int32_t start = 0; start < height; start += band) {
        const std::int32_t end = std::min(height, start + band);
        const std::int32_t first = std::max(0, start - 1);
        const std::int32_t last = std::min(height, end + 1);
        for (std::int32_t row = first; row < last; ++row) {
            // Row `row` from the bottom is row height - 1 - row from the top.
            const std::uint8_t* source = picture.top + picture.stride * (height - 1 - row);
            std::memcpy(buffer.get() + static_cast<std::size_t>(row - first) * rowBytes, source,
                        rowBytes);
        }
        SobelImageWith(options, last - first, cartoon ? 1 : 0, picture.width, buffer.get());
        if (!sink(buffer.get() + static_cast<std::size_t>(start - first) * rowBytes, end - start)) {
            return false;
        }
    }
    return true;
}
