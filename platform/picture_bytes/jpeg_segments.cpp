#include "platform/picture_bytes/jpeg_segments.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kApp2 = 0xE2;
constexpr std::uint16_t kOrientationTag = 0x0112;
// "ICC_PROFILE", its terminating zero, the part's number and the number of parts.
constexpr std::size_t kIccHeaderBytes = 14;

// A segment's marker and where its payload (after the two length bytes) lies.
struct Segment {
    std::uint8_t marker;
    std::size_t payload;
    std::size_t length;
};

// Calls found(segment) for each segment before the first scan's data, until it returns false.
template <class Found>
void ForEachSegment(const Bytes& jpeg, Found found) {
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const std::uint8_t marker = jpeg[i + 1];
        if (marker == 0xFF) {
            ++i;  // fill bytes may come before a marker
            continue;
        }
        const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (length < 2 || i + 2 + length > jpeg.size()) {
            return;
        }
        if (!found(Segment{marker, i + 4, length - 2}) || marker == kStartOfScan) {
            return;
        }
        i += 2 + length;
    }
}

bool IsFrameMarker(std::uint8_t marker) {
    // SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Reads TIFF's 16- and 32-bit numbers in the byte order its header names.
class TiffReader {
public:
    TiffReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {
        m_bigEndian = size >= 2 && data[0] == 'M' && data[1] == 'M';
    }
    bool Has(std::size_t offset, std::size_t bytes) const {
        return offset <= m_size && bytes <= m_size - offset;
    }
    std::uint32_t Read16(std::size_t at) const {
        return m_bigEndian ? (m_data[at] << 8 | m_data[at + 1])
                           : (m_data[at + 1] << 8 | m_data[at]);
    }
    std::uint32_t Read32(std::size_t at) const {
        return m_bigEndian ? (Read16(at) << 16 | Read16(at + 2))
                           : (Read16(at + 2) << 16 | Read16(at));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    bool m_bigEndian = false;
};

// The orientation in an EXIF payload ("Exif", two zeros, then a TIFF file); 0 when none.
int ExifOrientation(const std::uint8_t* exif, std::size_t size) {
    if (size < 6 + 8 || std::memcmp(exif, "Exif\0\0", 6) != 0) {
        return 0;
    }
    const TiffReader tiff(exif + 6, size - 6);
    if (tiff.Read16(2) != 42) {
        return 0;
    }
    const std::size_t directory = tiff.Read32(4);
    if (!tiff.Has(directory, 2)) {
        return 0;
    }
    const std::uint32_t entries = tiff.Read16(directory);
    for (std::uint32_t k = 0; k < entries; ++k) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(k);
        if (!tiff.Has(entry, 12)) {
            return 0;
        }
        // Type 3 is a 16-bit number, held in the entry itself.
        if (tiff.Read16(entry) == kOrientationTag && tiff.Read16(entry + 2) == 3) {
            return static_cast<int>(tiff.Read16(entry + 8));
        }
    }
    return 0;
}

}  // namespace

bool IsJpeg(const Bytes& file) {
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool JpegFrameSize(const Bytes& jpeg, std::int64_t& width, std::int64_t& height) {
    bool found = false;
    ForEachSegment(jpeg, [&](const Segment& segment) {
        if (IsFrameMarker(segment.marker) && segment.length >= 5) {
            const std::uint8_t* frame = jpeg.data() + segment.payload;
            height = frame[1] << 8 | frame[2];  // after the sample precision
            width = frame[3] << 8 | frame[4];
            found = true;
        }
        return !found;
    });
    return found;
}

int JpegExifOrientation(const Bytes& jpeg) {
    int orientation = 0;
    ForEachSegment(jpeg, [&](const Segment& segment) {
        if (segment.marker == kApp1) {
            orientation = ExifOrientation(jpeg.data() + segment.payload, segment.length);
        }
        return orientation == 0;
    });
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

std::vector<std::uint8_t> JpegIccProfile(const Bytes& jpeg) {
    std::map<int, std::pair<std::size_t, std::size_t>> parts;  // number: offset, length
    int count = 0;
    ForEachSegment(jpeg, [&](const Segment& segment) {
        const std::uint8_t* payload = jpeg.data() + segment.payload;
        if (segment.marker == kApp2 && segment.length > kIccHeaderBytes &&
            std::memcmp(payload, "ICC_PROFILE", 12) == 0) {
            count = payload[13];
            parts[payload[12]] = {segment.payload + kIccHeaderBytes,
                                  segment.length - kIccHeaderBytes};
        }
        return true;
    });
    Bytes profile;
    if (count == 0 || static_cast<int>(parts.size()) != count || parts.begin()->first != 1 ||
        parts.rbegin()->first != count) {
        return profile;
    }
    for (const auto& [number, part] : parts) {
        profile.insert(profile.end(), jpeg.begin() + std::ptrdiff_t(part.first),
                       jpeg.begin() + std::ptrdiff_t(part.first + part.second));
    }
    return profile;
}

void EndCutShortJpeg(Bytes& jpeg) {
    const bool ended = jpeg.size() >= 2 && jpeg[jpeg.size() - 2] == 0xFF && jpeg.back() == 0xD9;
    if (!ended) {
        jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    }
}
