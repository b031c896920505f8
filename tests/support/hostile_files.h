// Picture files that a user might hand the program by mistake or on purpose: empty, random,
// cut short, claiming impossible sizes, in unusual pixel formats, with colour profiles and
// EXIF orientation, at awkward paths. Each case writes its file and says what decoding it must
// give, so that every way into the decoder (the dialog, the batch tool) can be tested alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One pixel of the decoded picture, as displayed: x from the left, y from the top.
struct ExpectedPixel {
    int x, y;
    std::uint8_t blue, green, red;
    int tolerance;  // per channel, for lossy formats and colour conversions
};

struct HostileFile {
    std::string name;  // usable in a test's name
    // Writes the file (or folder) into the existing folder and returns the path to open.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> write;
    bool decodes;  // false: the decoder must refuse it
    // When it decodes: the picture's size as displayed, and some of its pixels.
    int width = 0, height = 0;
    std::vector<ExpectedPixel> pixels;
    // It decodes from a file that lacks pixels (cut short, or a header claiming more than the
    // data holds): the decoder fills them in, and must say the picture is damaged.
    bool damaged = false;
};

// The whole table, each case with its own file name.
const std::vector<HostileFile>& HostileFiles();

// Why the decoder the tests run cannot give what the case says, for them to skip it with: so
// far only Wine's, under Wine; null wherever it can.
const char* WhyTheDecoderHereCannot(const HostileFile& file);

// Why the decoder the tests run cannot tell that the case's picture is damaged, for tests of
// the damage report to leave it out; null wherever it can.
const char* WhyDamageGoesUntoldHere(const HostileFile& file);

// Test names for a TEST_P over the table.
std::string HostileFileName(const HostileFile& file);

// Prints the case's name, for test reports.
void PrintTo(const HostileFile& file, std::ostream* out);
