// contoura-edges run as a program on PNG and BMP pictures, with and without --cartoon: the BMP
// file it writes is byte for byte the one the BMP writer makes of the CPU filter's image of
// the picture's pixels, computed here. Both builds run this one test on the same pixels, each
// with its own decoder, writer and standard streams, so Linux's contoura-edges and
// contoura-edges.exe give the same bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/sobel_filter.h"
#include "imaging/bgr_buffer.h"
#include "imaging/bmp_writer.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/picture_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Odd sizes, so that every BMP row is padded.
constexpr int kWidth = 61;
constexpr int kHeight = 37;

struct ToolCase {
    const char* name;
    const char* format;  // of the picture handed over
    bool cartoon;
    const char* inputName;  // UTF-8
};

void PrintTo(const ToolCase& c, std::ostream* out) {
    *out << c.name;
}

// A picture with edges in every channel: bands, a square and noise of a fixed seed.
ArgbPicture Picture() {
    ArgbPicture picture(kWidth, kHeight);
    std::uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1103515245 + 12345;
            const std::uint32_t noise = state >> 16 & 0x1F;
            const std::uint32_t red = (x / 8 % 2 ? 200 : 30) + noise;
            const std::uint32_t green = (y / 6 % 2 ? 180 : 40) + noise;
            const std::uint32_t blue = (x > 20 && x < 40 && y > 10 && y < 25 ? 220 : 60) + noise;
            picture.Set(x, y, 0xFF000000 | red << 16 | green << 8 | blue);
        }
    }
    return picture;
}

// The picture as a packed BGR buffer, bottom row first, as the filter takes it.
Bytes PackedBottomUp(const ArgbPicture& picture) {
    Bytes pixels;
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t argb = picture.At(x, y);
            pixels.insert(pixels.end(),
                          {std::uint8_t(argb), std::uint8_t(argb >> 8), std::uint8_t(argb >> 16)});
        }
    }
    return pixels;
}

class EdgesToolBytes : public ::testing::TestWithParam<ToolCase> {};

TEST_P(EdgesToolBytes, AreTheBmpWritersFileOfTheFiltersImage) {
    const ToolCase& c = GetParam();
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const ArgbPicture picture = Picture();
    const Bytes packed = PackedBottomUp(picture);
    const std::filesystem::path input =
        folder.Path() /
        std::filesystem::path(
            std::u8string(c.inputName, c.inputName + std::char_traits<char>::length(c.inputName)));
    if (std::string(c.format) == "bmp") {
        ASSERT_TRUE(
            WriteBmpFile(input, kWidth, kHeight, AlignRows(packed, kWidth, kHeight).data()));
    } else {
        ASSERT_TRUE(WritePictureFile(picture, input, c.format));
    }

    Bytes edges = packed;
    SobelImage(kHeight, c.cartoon ? 1 : 0, kWidth, edges.data());
    const auto expected = folder / "expected.bmp";
    ASSERT_TRUE(WriteBmpFile(expected, kWidth, kHeight, AlignRows(edges, kWidth, kHeight).data()));

    const auto output = folder / "edges.bmp";
    std::vector<std::string> arguments = {reinterpret_cast<const char*>(input.u8string().c_str()),
                                          output.string()};
    if (c.cartoon) {
        arguments.push_back("--cartoon");
    }
    const ChildProcessResult run = RunChildProcess(CONTOURA_EDGES_TOOL, arguments);
    ASSERT_TRUE(run.started) << CONTOURA_EDGES_TOOL;
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(run.standardError.empty()) << run.standardError;
    const Bytes written = ReadFileBytes(output);
    ASSERT_EQ(written.size(), ReadFileBytes(expected).size());
    EXPECT_TRUE(written == ReadFileBytes(expected)) << "the files differ";
}

INSTANTIATE_TEST_SUITE_P(Pictures, EdgesToolBytes,
                         ::testing::Values(ToolCase{"Png", "png", false, "picture.png"},
                                           ToolCase{"PngCartoon", "png", true, "picture.png"},
                                           ToolCase{"Bmp", "bmp", false, "picture.bmp"},
                                           ToolCase{"BmpCartoon", "bmp", true, "picture.bmp"},
                                           ToolCase{"PngUnderANameBeyondAscii", "png", false,
                                                    "Kanten f\xC3\xBCr Stra\xC3\x9F"
                                                    "e \xE5\x86\x99\xE7\x9C\x9F.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
