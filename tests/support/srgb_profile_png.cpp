// The profile is the 1998 sRGB display profile found in many PNG files, which libpng recognises
// by its length, intent and checksums: its tags as they are, then its tone curve, which is the
// sRGB function sampled at 1024 points.

#include "tests/support/srgb_profile_png.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The header and every tag but the tone curve, in hexadecimal.
constexpr std::string_view kProfileHead =
    "00000c484c696e6f021000006d6e74725247422058595a2007ce00020009000600310000616373704d534654"
    "0000000049454320735247420000000000000000000000010000f6d6000100000000d32d4850202000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000011"
    "63707274000001500000003364657363000001840000006c77747074000001f000000014626b707400000204"
    "000000147258595a00000218000000146758595a0000022c000000146258595a0000024000000014646d6e64"
    "0000025400000070646d6464000002c400000088767565640000034c0000008676696577000003d400000024"
    "6c756d69000003f8000000146d6561730000040c0000002474656368000004300000000c725452430000043c"
    "0000080c675452430000043c0000080c625452430000043c0000080c7465787400000000436f707972696768"
    "74202863292031393938204865776c6574742d5061636b61726420436f6d70616e7900006465736300000000"
    "00000012735247422049454336313936362d322e310000000000000000000000127352474220494543363139"
    "36362d322e310000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000058595a20000000000000f35100010000000116cc58595a200000000000000000"
    "000000000000000058595a200000000000006fa2000038f50000039058595a2000000000000062990000b785"
    "000018da58595a2000000000000024a000000f840000b6cf6465736300000000000000164945432068747470"
    "3a2f2f7777772e6965632e636800000000000000000000001649454320687474703a2f2f7777772e6965632e"
    "6368000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000064657363000000000000002e4945432036313936362d322e312044656661756c742052474220636f"
    "6c6f7572207370616365202d207352474200000000000000000000002e4945432036313936362d322e312044"
    "656661756c742052474220636f6c6f7572207370616365202d20735247420000000000000000000000000000"
    "000000000000000064657363000000000000002c5265666572656e63652056696577696e6720436f6e646974"
    "696f6e20696e2049454336313936362d322e3100000000000000000000002c5265666572656e636520566965"
    "77696e6720436f6e646974696f6e20696e2049454336313936362d322e310000000000000000000000000000"
    "00000000000000000000000076696577000000000013a4fe00145f2e0010cf140003edcc0004130b00035c9e"
    "0000000158595a2000000000004c09560050000000571fe76d65617300000000000000010000000000000000"
    "00000000000000000000028f00000002736967200000000043525420";

// The curve takes 12 + 2 × 1024 = 2060 of the profile's 3144 bytes; another count would change the
// length by which libpng recognises the profile.
constexpr int kCurvePoints = 1024;

// The CRC-32 that PNG uses, worked out bit by bit, lowest bit first. It starts from all ones and
// is inverted at the end; the digits "123456789" give 0xCBF43926.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
        }
    }
    return ~crc;
}

// zlib's check sum: a is 1 plus the sum of the bytes, b the sum of the values a takes, so a must
// be updated first. The single byte 97 gives a = b = 98, or 0x00620062; no bytes give 1.
std::uint32_t Adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Highest byte first, as PNG, ICC and zlib's closing check sum want it: 1024 becomes 0, 0, 4, 0.
void Append32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(std::uint8_t(value >> shift));
    }
}

// A zlib stream of stored blocks, which every inflater reads.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data) {
    // The zlib header: deflate with a 32 KB window, and a second byte that makes 0x7801 a multiple
    // of 31, as readers check.
    std::vector<std::uint8_t> stream = {0x78, 0x01};
    std::size_t done = 0;
    // The body runs at least once, so that empty data still give the one final block a stream must
    // have.
    do {
        // A block's length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
        const std::size_t size = std::min<std::size_t>(data.size() - done, 65535);
        const bool last = done + size == data.size();
        // The first byte marks the last block and, by its zero bits, the stored type. The length
        // and its complement follow, low byte first, unlike Append32: a last block of 4465
        // (0x1171) starts 01 71 11 8E EE.
        stream.insert(stream.end(),
                      {std::uint8_t(last ? 1 : 0), std::uint8_t(size), std::uint8_t(size >> 8),
                       std::uint8_t(~size), std::uint8_t(~size >> 8)});
        stream.insert(stream.end(), data.begin() + done, data.begin() + done + size);
        done += size;
    } while (done < data.size());
    // Taken over the original data, not over the stream with its block headers.
    Append32(stream, Adler32(data));
    return stream;
}

}  // namespace

std::vector<std::uint8_t> KnownIncorrectSrgbProfile() {
    std::vector<std::uint8_t> profile;
    for (std::size_t i = 0; i + 1 < kProfileHead.size(); i += 2) {
        // Two digits make one byte; the closing zero is there because strtoul reads up to the end
        // of a string.
        const char digits[3] = {kProfileHead[i], kProfileHead[i + 1], 0};
        profile.push_back(std::uint8_t(std::strtoul(digits, nullptr, 16)));
    }
    // An ICC curve starts with its type and four reserved zero bytes, followed by the number of
    // points.
    profile.insert(profile.end(), {'c', 'u', 'r', 'v', 0, 0, 0, 0});
    Append32(profile, kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        // Dividing by 1023 makes the last point exactly 1, so the samples run from 0 to 65535.
        const double x = double(i) / (kCurvePoints - 1);
        // The sRGB function is a straight line near black and a power curve above it. Point 41
        // (0.0401) is the last on the line; point 1 gives a sample of 5.
        const double linear = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        const auto sample = std::uint16_t(std::lround(65535 * linear));
        profile.insert(profile.end(), {std::uint8_t(sample >> 8), std::uint8_t(sample)});
    }
    return profile;
}

bool InsertPngChunk(std::vector<std::uint8_t>& png, const char (&type)[5],
                    const std::vector<std::uint8_t>& data, bool rightChecksum) {
    // The signature (8 bytes) and the header chunk (25) come first.
    constexpr std::size_t kAfterHeader = 8 + 25;
    // The header chunk's type lies behind the 8-byte signature and the chunk's 4-byte length,
    // hence at 12. Testing the size first keeps the comparison inside the data; on failure png is
    // left unchanged.
    if (png.size() < kAfterHeader || std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    std::vector<std::uint8_t> chunk;
    // The length counts the data alone, without the type or the check sum.
    Append32(chunk, std::uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The check sum covers type and data but not the length, so the first four bytes are skipped.
    const std::uint32_t crc = Crc32(chunk.data() + 4, chunk.size() - 4);
    // The inverted value differs in every bit, so it can never be right by chance.
    Append32(chunk, rightChecksum ? crc : ~crc);
    // Each chunk goes directly behind the header, so of several inserted in turn the last comes
    // first in the file.
    png.insert(png.begin() + kAfterHeader, chunk.begin(), chunk.end());
    return true;
}

bool InsertIccProfile(std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& profile) {
    // The profile's name, its ending zero, the compression method (0, deflate) and the stream.
    std::vector<std::uint8_t> data = {'I', 'C', 'C', 0, 0};
    const std::vector<std::uint8_t> compressed = StoredZlib(profile);
    data.insert(data.end(), compressed.begin(), compressed.end());
    // An iCCP chunk must precede the palette and the image data, which its place right after the
    // header ensures.
    return InsertPngChunk(png, "iCCP", data);
}
