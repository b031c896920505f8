// What the JPEG segment reader finds in files built segment by segment: the frame's size, the
// EXIF orientation in either byte order, the ICC profile put together from its parts, and the
// end a file cut short gets.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/picture_bytes/jpeg_segments.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The length is big-endian and counts its own two bytes but not the marker's: the 15 bytes of a
// Frame payload give 17, written 00 11. A payload can thus hold at most 65533 bytes.
Bytes Segment(std::uint8_t marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    Bytes segment{0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
}

// A baseline frame header of three components.
Bytes Frame(std::uint8_t marker, int width, int height) {
    // Height comes before width. 48000 is written BB 80, so a reader that took the bytes as signed
    // would get it wrong.
    return Segment(marker,
                   {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                    std::uint8_t(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
}

// An EXIF segment whose first directory holds these (tag, type, value) entries.
struct Entry {
    std::uint16_t tag, type;
    std::uint32_t value;
};

// Lays out a TIFF header, one directory and the offset of the next. Offsets inside count from the
// TIFF header, which starts 10 bytes into the segment, after the marker, the length and the six
// bytes of the EXIF signature.
Bytes Exif(bool bigEndian, const std::vector<Entry>& entries) {
    Bytes tiff;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // Big-endian writes the highest byte first: 42 in two bytes is 00 2A, and 2A 00 in
            // little-endian.
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            tiff.push_back(std::uint8_t(value >> shift));
        }
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    put(42, 2);
    // The directory follows directly on the 8 bytes of the header.
    put(8, 4);
    put(std::uint32_t(entries.size()), 2);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(1, 4);
        // A SHORT sits in the first two of the four value bytes.
        put(entry.value, entry.type == 3 ? 2 : 4);
        if (entry.type == 3) {
            // Fills the value up to four bytes, so that every entry takes 12 whatever its type;
            // otherwise the entries after it would be read out of step.
            put(0, 2);
        }
    }
    // An offset of zero says that no further directory follows.
    put(0, 4);
    Bytes payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return Segment(0xE1, payload);
}

// The signature includes its closing zero. The part's number, counted from 1, and the count of
// parts follow, one byte each.
Bytes IccPart(int number, int count, const std::string& text) {
    Bytes payload{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    payload.push_back(std::uint8_t(number));
    payload.push_back(std::uint8_t(count));
    payload.insert(payload.end(), text.begin(), text.end());
    return Segment(0xE2, payload);
}

// Start of image, the segments, a scan header and a little entropy-coded data, the end.
Bytes Jpeg(const std::vector<Bytes>& segments, bool ended = true) {
    Bytes jpeg{0xFF, 0xD8};
    for (const Bytes& segment : segments) {
        jpeg.insert(jpeg.end(), segment.begin(), segment.end());
    }
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 63, 0});
    jpeg.insert(jpeg.end(), scan.begin(), scan.end());
    // FF 00 inside the scan stands for a data byte FF and is not a marker.
    jpeg.insert(jpeg.end(), {0x12, 0x34, 0xFF, 0x00, 0x56});
    if (ended) {
        jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    }
    return jpeg;
}

const Bytes kTables = Segment(0xC4, {0, 1, 2, 3, 4});  // a DHT, in the frame markers' range

TEST(JpegSegmentsTest, FrameSizeComesFromTheFrameHeaderOfEveryCodingProcess) {
    // The markers C4, C8 and CC lie in the same range without being frames, and kTables puts a C4
    // ahead of each frame to be passed over.
    for (std::uint8_t marker : {0xC0, 0xC1, 0xC2, 0xC3, 0xC9, 0xCF}) {
        std::int64_t width = 0, height = 0;
        ASSERT_TRUE(JpegFrameSize(Jpeg({kTables, Frame(marker, 640, 48000)}), width, height))
            << int(marker);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 48000);
    }
}

TEST(JpegSegmentsTest, FillBytesBeforeAMarkerAreSkipped) {
    Bytes jpeg = Jpeg({Frame(0xC0, 3, 5)});
    // Goes in after the start of image, so the frame's marker is preceded by three more FF bytes.
    jpeg.insert(jpeg.begin() + 2, {0xFF, 0xFF, 0xFF});
    std::int64_t width = 0, height = 0;
    ASSERT_TRUE(JpegFrameSize(jpeg, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 5);
}

TEST(JpegSegmentsTest, NoFrameBeforeTheScanOrASegmentLongerThanTheFileIsNoSize) {
    // Values that no file here has, to show at the end that a failed call leaves both untouched.
    std::int64_t width = 7, height = 7;
    EXPECT_FALSE(JpegFrameSize(Jpeg({kTables}), width, height));
    Bytes cut = Jpeg({Frame(0xC0, 3, 5)});
    cut.resize(2 + 4 + 4);  // the frame header's first bytes only
    EXPECT_FALSE(JpegFrameSize(cut, width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 7);
}

struct OrientationCase {
    const char* name;
    Bytes jpeg;
    int orientation;
};

// Names the case in test reports.
void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegOrientationTest : public testing::TestWithParam<OrientationCase> {};

TEST_P(JpegOrientationTest, IsWhatTheExifDirectorySays) {
    // Expects 1, upright, wherever the directory gives no usable orientation.
    EXPECT_EQ(JpegExifOrientation(GetParam().jpeg), GetParam().orientation);
}

const Entry kMake{0x010F, 2, 0x41424300};

INSTANTIATE_TEST_SUITE_P(
    Files, JpegOrientationTest,
    testing::Values(
        OrientationCase{"LittleEndian6", Jpeg({Exif(false, {{0x0112, 3, 6}}), Frame(0xC0, 4, 4)}),
                        6},
        OrientationCase{"BigEndian8", Jpeg({Exif(true, {{0x0112, 3, 8}}), Frame(0xC0, 4, 4)}), 8},
        OrientationCase{"AfterAnotherTag",
                        Jpeg({Exif(true, {kMake, {0x0112, 3, 3}}), Frame(0xC0, 4, 4)}), 3},
        OrientationCase{"NoExif", Jpeg({Frame(0xC0, 4, 4)}), 1},
        OrientationCase{"OutOfRange9", Jpeg({Exif(false, {{0x0112, 3, 9}})}), 1},
        OrientationCase{"ZeroIsUpright", Jpeg({Exif(false, {{0x0112, 3, 0}})}), 1},
        OrientationCase{"NotAShort", Jpeg({Exif(false, {{0x0112, 4, 6}})}), 1},
        OrientationCase{"AfterTheScanIsNotRead",
                        [] {
                            // Built without an end of image, so the EXIF segment appended next
                            // follows the scan's data directly.
                            Bytes jpeg = Jpeg({Frame(0xC0, 4, 4)}, false);
                            const Bytes exif = Exif(false, {{0x0112, 3, 6}});
                            jpeg.insert(jpeg.end(), exif.begin(), exif.end());
                            return jpeg;
                        }(),
                        1},
        OrientationCase{"DirectoryBeyondTheSegment",
                        [] {
                            Bytes exif = Exif(false, {{0x0112, 3, 6}});
                            // In little-endian this is the lowest byte, so the offset goes from 8
                            // to 240, while the TIFF data is 26 bytes long.
                            exif[4 + 6 + 4] = 0xF0;  // the first directory's offset
                            return Jpeg({exif});
                        }(),
                        1},
        OrientationCase{"MoreEntriesThanTheSegmentHolds",
                        [] {
                            Bytes exif = Exif(false, {kMake, {0x0112, 3, 6}});
                            // Claims 255 entries where two were written.
                            exif[4 + 6 + 8] = 0xFF;  // the directory's count of entries
                            // Ten bytes are the next directory's offset and the last six of the
                            // entry's twelve. The orientation's tag and type remain, but its value
                            // is gone.
                            exif.erase(exif.end() - 10, exif.end());  // half the last entry
                            // Rewrites the length for the shorter segment, 38 bytes less the
                            // marker's 2, or 36. The segment itself is then whole, and only the
                            // directory in it runs over.
                            exif[2] = std::uint8_t((exif.size() - 2) >> 8);
                            exif[3] = std::uint8_t(exif.size() - 2);
                            return Jpeg({exif});
                        }(),
                        1}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(JpegSegmentsTest, IccProfileIsItsPartsInTheOrderOfTheirNumbers) {
    // The parts stand out of order and the last comes after the frame header, so the reader must
    // gather them all before joining them.
    EXPECT_EQ(Text(JpegIccProfile(Jpeg({IccPart(2, 3, "middle "), IccPart(1, 3, "first "),
                                        Frame(0xC0, 4, 4), IccPart(3, 3, "last")}))),
              "first middle last");
    EXPECT_EQ(Text(JpegIccProfile(Jpeg({IccPart(1, 1, "whole")}))), "whole");
}

TEST(JpegSegmentsTest, IccProfileWhosePartsDoNotAddUpIsNone) {
    // In turn: part 2 missing, a number 0, a count of 0, parts that disagree on the count, a
    // single part without data, and no part at all.
    EXPECT_TRUE(JpegIccProfile(Jpeg({IccPart(1, 3, "a"), IccPart(3, 3, "c")})).empty());
    EXPECT_TRUE(JpegIccProfile(Jpeg({IccPart(0, 2, "a"), IccPart(1, 2, "b")})).empty());
    EXPECT_TRUE(JpegIccProfile(Jpeg({IccPart(1, 0, "a")})).empty());
    EXPECT_TRUE(JpegIccProfile(Jpeg({IccPart(1, 2, "a"), IccPart(2, 3, "b")})).empty());
    EXPECT_TRUE(JpegIccProfile(Jpeg({IccPart(1, 1, "")})).empty());
    EXPECT_TRUE(JpegIccProfile(Jpeg({Frame(0xC0, 4, 4)})).empty());
}

TEST(JpegSegmentsTest, AFileCutShortGetsAnEndOfImageAndAnEndedFileNothing) {
    // Ends in scan data, with no end of image marker.
    Bytes cut = Jpeg({Frame(0xC0, 4, 4)}, false);
    const Bytes original = cut;
    EndCutShortJpeg(cut);
    ASSERT_EQ(cut.size(), original.size() + 2);
    EXPECT_EQ(Bytes(cut.begin(), cut.end() - 2), original);
    EXPECT_EQ(cut[cut.size() - 2], 0xFF);
    EXPECT_EQ(cut.back(), 0xD9);

    const Bytes ended = Jpeg({Frame(0xC0, 4, 4)});
    Bytes same = ended;
    EndCutShortJpeg(same);
    EXPECT_EQ(same, ended);
}

TEST(JpegSegmentsTest, OnlyTheJpegSignatureIsAJpeg) {
    EXPECT_TRUE(IsJpeg(Jpeg({})));
    // The signature is three bytes, FF D8 and the FF of the next marker, so the start of image
    // alone is not enough.
    EXPECT_FALSE(IsJpeg({0xFF, 0xD8}));
    EXPECT_FALSE(IsJpeg({}));
    EXPECT_FALSE(IsJpeg({'B', 'M', 0xFF}));
}

}  // namespace
