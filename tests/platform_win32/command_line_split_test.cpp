// The program's arguments as Windows splits its command line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/command_line_split.h"

namespace {

// Passes whole command lines to ArgumentsAfterProgramName and compares the UTF-8 arguments it
// returns, with the program's own name left out. Each case is a wide command line and the list
// expected from it, run by the one parameterised test.
struct SplitCase {
    const char* name;
    std::wstring commandLine;
    std::vector<std::string> expected;
};

void PrintTo(const SplitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheArgumentsAfterTheProgramInUtf8) {
    EXPECT_EQ(ArgumentsAfterProgramName(GetParam().commandLine.c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitCommandLine,
    testing::Values(
        SplitCase{"ProgramOnly", L"contoura.exe", {}},
        SplitCase{"QuotedProgramWithSpaces", L"\"C:\\Program Files\\Contoura\\contoura.exe\"", {}},
        SplitCase{"Empty", L"", {}},
        SplitCase{"Options", L"contoura --version -h", {"--version", "-h"}},
        SplitCase{"QuotedFileWithSpaces",
                  L"\"C:\\Program Files\\contoura.exe\" \"C:\\My Pictures\\a b.png\"",
                  {"C:\\My Pictures\\a b.png"}},
        SplitCase{"NonAsciiBeyondAnyAnsiCodePage",
                  L"contoura \"Bild \u00FC \u56FE \U0001F600.png\"",
                  {"Bild \xC3\xBC \xE5\x9B\xBE \xF0\x9F\x98\x80.png"}},
        SplitCase{
            "BackslashesKeptBeforeOtherCharacters", L"contoura C:\\a\\b\\ c", {"C:\\a\\b\\", "c"}},
        SplitCase{"EscapedQuote", L"contoura \"say \\\"hi\\\"\"", {"say \"hi\""}},
        SplitCase{"EmptyQuotedArgument", L"contoura \"\" x", {"", "x"}},
        SplitCase{"EndOfOptionsThenDashFile", L"contoura -- -picture.png", {"--", "-picture.png"}},
        SplitCase{"TabsSeparate", L"contoura\ta\t\tb", {"a", "b"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
