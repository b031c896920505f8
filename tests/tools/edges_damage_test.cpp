// contoura-edges run as a program on damaged pictures, files that lack pixels their headers
// claim: it makes them of what the decoder fills in and says so, naming the file, and with
// --strict takes them as failures and writes nothing. Also pictures whose headers claim more
// memory than the batch's budget. One source for both builds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/hostile_files.h"
#include "tests/support/hostile_files_bytes.h"

namespace {

using Path = std::filesystem::path;

std::string Utf8(const Path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

const HostileFile& Case(const std::string& name) {
    for (const HostileFile& file : HostileFiles()) {
        if (file.name == name) {
            return file;
        }
    }
    throw std::invalid_argument("no hostile file " + name);
}

std::uint64_t BmpFileSize(int width, int height) {
    return 54 + std::uint64_t(width * 3 + 3) / 4 * 4 * std::uint64_t(height);
}

ChildProcessResult RunTool(const std::vector<std::string>& arguments) {
    return RunChildProcess(CONTOURA_EDGES_TOOL, arguments);
}

struct DamageCase {
    const char* name;  // of the hostile file
    // The words after "the picture is damaged: ", or their end when the decoders differ in
    // the rest.
    const char* words;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class EdgesDamagedPicture : public ::testing::TestWithParam<DamageCase> {};

TEST_P(EdgesDamagedPicture, IsMadeAndToldOrWithStrictFailsUnwritten) {
    const HostileFile& hostile = Case(GetParam().name);
    if (const char* why = WhyDamageGoesUntoldHere(hostile)) {
        GTEST_SKIP() << why;
    }
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const Path input = hostile.write(folder.Path());
    const Path output = folder / "edges.bmp";

    const ChildProcessResult run = RunTool({Utf8(input), Utf8(output)});
    ASSERT_TRUE(run.started) << CONTOURA_EDGES_TOOL;
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string told = "contoura-edges: " + Utf8(input) + ": the picture is damaged: ";
    EXPECT_EQ(run.standardError.find(told), 0u) << run.standardError;
    EXPECT_NE(run.standardError.find(GetParam().words), std::string::npos) << run.standardError;
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(output, error),
              BmpFileSize(hostile.width, hostile.height));

    const Path strictOutput = folder / "strict.bmp";
    const ChildProcessResult strict = RunTool({"--strict", Utf8(input), Utf8(strictOutput)});
    EXPECT_EQ(strict.exitCode, 2) << strict.standardError;
    EXPECT_EQ(strict.standardError.find(told), 0u) << strict.standardError;
    EXPECT_NE(strict.standardError.find("(--strict: not written)"), std::string::npos)
        << strict.standardError;
    EXPECT_FALSE(std::filesystem::exists(strictOutput, error));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EdgesDamagedPicture,
    ::testing::Values(DamageCase{"TruncatedBmp", "rows 0 to 19 are missing, filled with black\n"},
                      DamageCase{"BmpClaimingMoreRowsThanItHolds",
                                 "rows 0 to 575 are missing, filled with black\n"},
                      DamageCase{"TruncatedJpeg", "filled with grey\n"},
                      DamageCase{"JpegClaimingMoreRowsThanItsScan", "filled with grey\n"},
                      DamageCase{"TruncatedJpegTurnedByExif", "filled with grey\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every file of the hostile table in one batch, each under its case's name so that no two
// outputs clash: the damaged ones are told and counted apart, the refused ones fail, the rest
// pass without a word; with --strict the damaged ones fail too and leave no output.
TEST(EdgesDamagedBatch, CountsDamagedPicturesApartAndWithStrictAsFailures) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::filesystem::create_directory(folder / "out");
    std::vector<std::string> arguments = {"-o", Utf8(folder / "out"), "-j", "4"};
    struct Entry {
        const HostileFile* file;
        Path input;
    };
    std::vector<Entry> entries;
    std::size_t damaged = 0, refused = 0;
    for (const HostileFile& file : HostileFiles()) {
        if (WhyTheDecoderHereCannot(file) != nullptr || WhyDamageGoesUntoldHere(file) != nullptr) {
            continue;
        }
        const Path own = folder / file.name;
        std::filesystem::create_directory(own);
        const Path written = file.write(own);
        Path input = own / (file.name + written.extension().string());
        std::filesystem::rename(written, input);
        arguments.push_back(Utf8(input));
        entries.push_back({&file, input});
        damaged += file.damaged ? 1 : 0;
        refused += file.decodes ? 0 : 1;
    }
    ASSERT_GT(damaged, 1u);

    const ChildProcessResult run = RunTool(arguments);
    ASSERT_TRUE(run.started) << CONTOURA_EDGES_TOOL;
    EXPECT_EQ(run.exitCode, refused > 0 ? 2 : 0);
    const std::string summary = std::to_string(entries.size()) + " pictures, " +
                                std::to_string(damaged) + " damaged, " + std::to_string(refused) +
                                " failed\n";
    EXPECT_NE(run.standardError.find(summary), std::string::npos) << run.standardError;
    for (const Entry& entry : entries) {
        const bool told = run.standardError.find("contoura-edges: " + Utf8(entry.input) +
                                                 ": the picture is damaged: ") != std::string::npos;
        EXPECT_EQ(told, entry.file->damaged) << entry.file->name << "\n" << run.standardError;
    }

    std::filesystem::remove_all(folder / "out");
    std::filesystem::create_directory(folder / "out");
    arguments.push_back("--strict");
    const ChildProcessResult strict = RunTool(arguments);
    EXPECT_EQ(strict.exitCode, 2);
    const std::string strictSummary = std::to_string(entries.size()) + " pictures, " +
                                      std::to_string(damaged + refused) + " failed\n";
    EXPECT_NE(strict.standardError.find(strictSummary), std::string::npos) << strict.standardError;
    for (const Entry& entry : entries) {
        const Path output = folder / "out" / (entry.file->name + ".bmp");
        std::error_code error;
        EXPECT_EQ(std::filesystem::exists(output, error),
                  entry.file->decodes && !entry.file->damaged)
            << entry.file->name;
    }
}

// PNG files of a few dozen bytes whose headers claim 8000 x 8000 pixels, a quarter of a
// gigabyte each to decode, eight at a time under a budget smaller than two of them: every
// one is read as far as it goes and reported, and none is left out.
TEST(EdgesMemoryBudget, PicturesClaimingMoreThanTheBudgetAllFailInTurn) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::filesystem::create_directory(folder / "out");
    const Path bomb = Case("PngClaiming100000x100000").write(folder.Path());
    FileBytes bytes = ReadFileBytes(bomb);
    // The IHDR chunk's width and height, big-endian, and its CRC, which a reader checks.
    SetPngSize(bytes, 8000, 8000);
    std::vector<std::string> arguments = {"-o", Utf8(folder / "out"), "-j",
                                          "8",  "--memory",           "500M"};
    for (int k = 0; k < 8; ++k) {
        const Path input = folder / ("claim" + std::to_string(k) + ".png");
        WriteFileBytes(input, bytes);
        arguments.push_back(Utf8(input));
    }
    const ChildProcessResult run = RunTool(arguments);
    ASSERT_TRUE(run.started) << CONTOURA_EDGES_TOOL;
    EXPECT_EQ(run.exitCode, 2);
    for (int k = 0; k < 8; ++k) {
        const std::string input = Utf8(folder / ("claim" + std::to_string(k) + ".png"));
        EXPECT_NE(run.standardError.find("contoura-edges: cannot read " + input + ": "),
                  std::string::npos)
            << run.standardError;
    }
    EXPECT_NE(run.standardError.find("8 pictures, 8 failed\n"), std::string::npos)
        << run.standardError;
}

}  // namespace
