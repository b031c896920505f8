#include "platform/png_colour_space.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Length, type before the data; check sum after it.
constexpr std::size_t kChunkFrameBytes = 12;

// gAMA and cHRM count in 100000ths.
constexpr double kPngUnit = 100000;
// 1/2.2, as writers store sRGB's approximate gamma; within 0.5 % of it the samples are sRGB's,
// which covers writers that round 1/2.2 or 2.2 differently (45454, 45450, 45500).
constexpr std::uint32_t kSrgbGamma = 45455;
constexpr std::uint32_t kSrgbGammaTolerance = 227;
// sRGB's (Rec. 709's) white point D65 and primaries, and how far a cHRM may round them.
constexpr std::array<std::uint32_t, 8> kSrgbChromaticities = {31270, 32900, 64000, 33000,
                                                              30000, 60000, 15000, 6000};
constexpr std::uint32_t kChromaticityTolerance = 100;

std::uint32_t Big32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The CRC-32 of PNG chunks (polynomial 0xEDB88320, reflected), a table of every byte's.
std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        table[n] = c;
    }
    return table;
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

bool Near(std::uint32_t value, std::uint32_t target, std::uint32_t tolerance) {
    return (value > target ? value - target : target - value) <= tolerance;
}

// The tags found, each the first valid one of its type.
struct Tags {
    bool srgb = false;
    bool iccProfile = false;
    std::size_t profileOffset = 0;
    std::size_t profileSize = 0;
    std::optional<std::uint32_t> gamma;
    std::optional<std::array<std::uint32_t, 8>> chromaticities;
};

void Take(const char* type, const std::uint8_t* data, std::size_t length, std::size_t offset,
          Tags& tags) {
    if (std::memcmp(type, "sRGB", 4) == 0 && length == 1 && data[0] <= 3) {
        tags.srgb = true;
    } else if (std::memcmp(type, "gAMA", 4) == 0 && length == 4 && !tags.gamma) {
        const std::uint32_t gamma = Big32(data);
        if (gamma != 0 && gamma <= 0x7FFFFFFF) {
            tags.gamma = gamma;
        }
    } else if (std::memcmp(type, "cHRM", 4) == 0 && length == 32 && !tags.chromaticities) {
        std::array<std::uint32_t, 8> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = Big32(data + 4 * i);
        }
        tags.chromaticities = values;
    } else if (std::memcmp(type, "iCCP", 4) == 0 && !tags.iccProfile) {
        // A name of 1 to 79 bytes, its end, compression method 0 (zlib), then the stream.
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, length));
        const std::size_t nameLength = end == nullptr ? length : std::size_t(end - data);
        if (nameLength >= 1 && nameLength <= 79 && nameLength + 2 < length &&
            data[nameLength + 1] == 0) {
            tags.iccProfile = true;
            tags.profileOffset = offset + nameLength + 2;
            tags.profileSize = length - nameLength - 2;
        }
    }
}

PngColourSpace Decide(const Tags& tags) {
    PngColourSpace space;
    space.kind = PngColourKind::kSrgb;
    if (tags.iccProfile) {
        space.kind = PngColourKind::kIccProfile;
        space.profileOffset = tags.profileOffset;
        space.profileSize = tags.profileSize;
        return space;
    }
    if (tags.srgb || !tags.gamma) {
        // cHRM alone gives no transfer function to convert by: shown as stored.
        return space;
    }
    // Chromaticities outside the triangle of real colours (x and y not negative, x + y at
    // most 1) are void, as PNG readers take them; y of 0 has no luminance to scale by.
    bool validChromaticities = tags.chromaticities.has_value();
    bool srgbPrimaries = true;
    if (validChromaticities) {
        const auto& c = *tags.chromaticities;
        for (std::size_t i = 0; i < c.size(); i += 2) {
            validChromaticities = validChromaticities && c[i] <= std::uint32_t(kPngUnit) &&
                                  c[i + 1] > 0 && c[i + 1] <= std::uint32_t(kPngUnit) - c[i];
        }
        for (std::size_t i = 0; i < c.size(); ++i) {
            srgbPrimaries =
                srgbPrimaries && Near(c[i], kSrgbChromaticities[i], kChromaticityTolerance);
        }
        srgbPrimaries = srgbPrimaries || !validChromaticities;
    }
    const bool srgbGamma = Near(*tags.gamma, kSrgbGamma, kSrgbGammaTolerance);
    if (srgbGamma && srgbPrimaries) {
        return space;
    }
    space.kind = PngColourKind::kGamma;
    space.encodingGamma = *tags.gamma / kPngUnit;
    space.hasOwnPrimaries = !srgbPrimaries;
    if (space.hasOwnPrimaries) {
        const auto& c = *tags.chromaticities;
        double* targets[4] = {space.primaries.white, space.primaries.red, space.primaries.green,
                              space.primaries.blue};
        for (std::size_t i = 0; i < 4; ++i) {
            targets[i][0] = c[2 * i] / kPngUnit;
            targets[i][1] = c[2 * i + 1] / kPngUnit;
        }
    }
    return space;
}

}  // namespace

bool IsPngSignature(const std::uint8_t* bytes, std::size_t size) {
    return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

PngColourSpace ReadPngColourSpace(const std::uint8_t* bytes, std::size_t size) {
    if (!IsPngSignature(bytes, size)) {
        return {};
    }
    Tags tags;
    std::size_t at = sizeof kSignature;
    while (size - at >= kChunkFrameBytes) {
        const std::uint32_t length = Big32(bytes + at);
        const char* type = reinterpret_cast<const char*>(bytes + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 ||
            length > size - at - kChunkFrameBytes) {
            break;
        }
        const std::uint8_t* data = bytes + at + 8;
        // The check sum covers the type and the data.
        if (Crc32(bytes + at + 4, length + 4) == Big32(data + length)) {
            Take(type, data, length, at + 8, tags);
        }
        at += kChunkFrameBytes + length;
    }
    return Decide(tags);
}
