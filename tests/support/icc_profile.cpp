/*
 * Builds small RGB matrix profiles in memory and splices them into finished PNG and JPEG files.
 * The tag helpers return blocks whose sizes are multiples of 4, so MatrixProfile can append them
 * back to back and the offsets in its table stay aligned. The PNG route wraps the profile with the
 * chunk functions of png_file_writer.h, while the JPEG route puts its raw bytes in a marker
 * segment. Neither converts pixels: the profile only says how the samples already there are to be
 * read.
 */
#include "tests/support/icc_profile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "tests/support/png_file_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// XYZ values of the D50 white and of the primaries adapted to it (Bradford), as the ICC's
// profile connection space wants them.
using Xyz = std::array<double, 3>;
constexpr Xyz kD50 = {0.9642, 1.0, 0.8249};
// Rows are red, green and blue, columns X, Y and Z. Each column adds up to about kD50 (X: 0.4361 +
// 0.3851 + 0.1431 = 0.9643), so the three primaries at full strength give the white.
constexpr std::array<Xyz, 3> kSrgbPrimaries = {{{0.4360657, 0.2224884, 0.0139160},
                                                {0.3851471, 0.7168732, 0.0970764},
                                                {0.1430664, 0.0606079, 0.7140961}}};
constexpr std::array<Xyz, 3> kAdobeRgbPrimaries = {{{0.6097412, 0.3111115, 0.0194702},
                                                    {0.2052765, 0.6256714, 0.0608673},
                                                    {0.1491852, 0.0632172, 0.7445679}}};

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
    }
}

void Append32(Bytes& bytes, std::uint32_t value) {
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, value);
}

void AppendText(Bytes& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// Signed fixed point with 16 fraction bits: 1.0 becomes 0x00010000 and 0.9642 becomes 63190,
// 0xF6D6.
std::uint32_t S15Fixed16(double value) {
    return std::uint32_t(std::int32_t(std::lround(value * 65536)));
}

Bytes XyzTag(const Xyz& xyz) {
    Bytes tag;
    AppendText(tag, "XYZ ");
    Append32(tag, 0);
    for (double value : xyz) {
        Append32(tag, S15Fixed16(value));
    }
    return tag;
}

// A tone curve of one gamma, in 8.8 fixed point.
Bytes CurveTag(double gamma) {
    Bytes tag;
    AppendText(tag, "curv");
    Append32(tag, 0);
    // A count of 1 makes the single entry a gamma instead of a sampled curve: 563/256 is stored as
    // 0x0233. Two zero bytes then round the tag up to 16.
    Append32(tag, 1);
    const auto fixed = std::uint16_t(std::lround(gamma * 256));
    tag.insert(tag.end(), {std::uint8_t(fixed >> 8), std::uint8_t(fixed), 0, 0});
    return tag;
}

// One English text, as ICC 4 writes descriptions and copyrights.
Bytes TextTag(const char* text) {
    Bytes tag;
    AppendText(tag, "mluc");
    Append32(tag, 0);
    Append32(tag, 1);   // records
    Append32(tag, 12);  // bytes a record
    AppendText(tag, "enUS");
    Append32(tag, std::uint32_t(std::strlen(text) * 2));
    Append32(tag, 28);  // where the text starts
    // UTF-16 big-endian with a zero high byte, so the text must be plain ASCII. The length above
    // leaves out the padding added below.
    for (const char* c = text; *c != '\0'; ++c) {
        tag.insert(tag.end(), {0, std::uint8_t(*c)});
    }
    tag.resize((tag.size() + 3) / 4 * 4, 0);
    return tag;
}

Bytes MatrixProfile(const char* description, const std::array<Xyz, 3>& primaries, double gamma) {
    const std::array<std::pair<const char*, Bytes>, 7> tags = {{
        {"desc", TextTag(description)},
        {"cprt", TextTag("No copyright, use freely")},
        {"wtpt", XyzTag(kD50)},
        {"rXYZ", XyzTag(primaries[0])},
        {"gXYZ", XyzTag(primaries[1])},
        {"bXYZ", XyzTag(primaries[2])},
        {"rTRC", CurveTag(gamma)},
    }};
    // The green and blue curves share the red one's data.
    const std::size_t tagCount = tags.size() + 2;
    Bytes profile(128, 0);
    Append32(profile, std::uint32_t(tagCount));
    const std::size_t table = profile.size();
    // Reserving the whole table first fixes where the data starts: 128 + 4 + 9 * 12 = 240. Entries
    // are reached by index because the inserts below may move the buffer.
    profile.resize(table + 12 * tagCount);
    std::size_t entry = table;
    for (const auto& [signature, data] : tags) {
        std::memcpy(&profile[entry], signature, 4);
        Put32(profile, entry + 4, std::uint32_t(profile.size()));
        Put32(profile, entry + 8, std::uint32_t(data.size()));
        profile.insert(profile.end(), data.begin(), data.end());
        entry += 12;
    }
    // Both entries copy offset and size from the rTRC entry, one entry back for gTRC and two for
    // bTRC, so rTRC must stay last in the tags above.
    for (const char* signature : {"gTRC", "bTRC"}) {
        std::memcpy(&profile[entry], signature, 4);
        std::memcpy(&profile[entry + 4], &profile[entry - 12 * (signature[0] == 'g' ? 1 : 2) + 4],
                    8);
        entry += 12;
    }
    // The total is known only once all data is in: 484 bytes for the linear sRGB profile.
    Put32(profile, 0, std::uint32_t(profile.size()));
    Put32(profile, 8, 0x04200000);  // version 4.2
    std::memcpy(&profile[12], "mntrRGB XYZ ", 12);
    std::memcpy(&profile[36], "acsp", 4);
    for (int i = 0; i < 3; ++i) {
        Put32(profile, 68 + 4 * i, S15Fixed16(kD50[i]));
    }
    return profile;
}

}  // namespace

std::vector<std::uint8_t> LinearSrgbProfile() {
    return MatrixProfile("sRGB primaries, linear", kSrgbPrimaries, 1.0);
}

std::vector<std::uint8_t> AdobeRgbProfile() {
    return MatrixProfile("Adobe RGB (1998)", kAdobeRgbPrimaries, 563.0 / 256);
}

void EmbedProfileInPng(Bytes& png, const Bytes& profile) {
    const Bytes chunk = PngChunkBytes(IccProfileChunk(profile));
    // The signature (8 bytes) and the header chunk (25) come first.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
}

void EmbedProfileInJpeg(Bytes& jpeg, const Bytes& profile) {
    std::size_t at = 2;
    // An APP0 segment stays first, as JFIF wants. Its length counts its own two bytes but not the
    // marker: a length of 16 gives 2 + 2 + 16 = 20.
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
        at += 2 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    }
    Bytes segment = {0xFF, 0xE2, 0, 0};
    AppendText(segment, "ICC_PROFILE");
    segment.insert(segment.end(), {0, 1, 1});  // part 1 of 1
    segment.insert(segment.end(), profile.begin(), profile.end());
    // The 484-byte profile gives 2 + 14 + 484 = 500, 0x01F4. The 16-bit field limits a profile to
    // 65519 bytes.
    const std::size_t length = segment.size() - 2;
    segment[2] = std::uint8_t(length >> 8);
    segment[3] = std::uint8_t(length);
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(at), segment.begin(), segment.end());
}
