// Builds without libjpeg (the Windows build: Debian packages no libjpeg for mingw-w64) take
// every JPEG file through the platform's decoder.
#include "tools/edges/jpeg_rows.h"

bool DecodePlainJpeg(const std::filesystem::path&, PlainJpeg&) {
    return false;
}

bool DecodePlainJpeg(std::span<const std::uint8_t>, PlainJpeg&) {
    return false;
}
