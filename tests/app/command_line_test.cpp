// The command line: how it is parsed, and what the program prints and returns for help, the
// version and mistakes, without any display.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "app/contoura_app.h"

namespace {

// All three results are compared in every case, so fileName counts for other commands too:
// TwoFiles expects "a.png" to remain although the command is AppUsageError.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    CCommandLineInfo::ShellCommand command;
    std::string fileName;  // FileOpen only
    std::string error;     // AppUsageError only
};

class ParsingTheCommandLine : public testing::TestWithParam<ParseCase> {};

// Puts the arguments straight into the application object, without the program's name in front, so
// parsing is tested with no process started.
TEST_P(ParsingTheCommandLine, GivesTheCommandAndTheFile) {
    const ParseCase& c = GetParam();
    CWinApp app;
    app.m_arguments = c.arguments;
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName.string(), c.fileName);
    EXPECT_EQ(info.m_strError, c.error);
}

// The cases pin down the order of parsing. The first help, version or mistake decides: "--help
// --fullscreen" is help, and the reverse is an error. A file seen earlier stays recorded, while
// one after the deciding argument is not: "-x a.png" leaves the name empty. After a "--" each
// argument is a file, even "--help" or a second "--", and a lone "-" is a file anywhere.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParsingTheCommandLine,
    testing::Values(
        ParseCase{"None", {}, CCommandLineInfo::FileNew, "", ""},
        ParseCase{"File", {"holiday.png"}, CCommandLineInfo::FileOpen, "holiday.png", ""},
        ParseCase{"FileWithSpaces",
                  {"my pictures/a b.jpg"},
                  CCommandLineInfo::FileOpen,
                  "my pictures/a b.jpg",
                  ""},
        ParseCase{"LoneDashIsAFile", {"-"}, CCommandLineInfo::FileOpen, "-", ""},
        ParseCase{"Help", {"--help"}, CCommandLineInfo::AppHelp, "", ""},
        ParseCase{"ShortHelp", {"-h"}, CCommandLineInfo::AppHelp, "", ""},
        ParseCase{"Version", {"--version"}, CCommandLineInfo::AppVersion, "", ""},
        ParseCase{"UnknownOption",
                  {"--fullscreen"},
                  CCommandLineInfo::AppUsageError,
                  "",
                  "unknown option '--fullscreen'"},
        ParseCase{"UnknownShortOption",
                  {"-x", "a.png"},
                  CCommandLineInfo::AppUsageError,
                  "",
                  "unknown option '-x'"},
        ParseCase{"TwoFiles",
                  {"a.png", "b.png"},
                  CCommandLineInfo::AppUsageError,
                  "a.png",
                  "only one FILE can be opened, but 'b.png' follows 'a.png'"},
        ParseCase{
            "OptionAfterFile", {"a.png", "--version"}, CCommandLineInfo::AppVersion, "a.png", ""},
        ParseCase{
            "HelpBeforeAMistake", {"--help", "--fullscreen"}, CCommandLineInfo::AppHelp, "", ""},
        ParseCase{"MistakeBeforeHelp",
                  {"--fullscreen", "--help"},
                  CCommandLineInfo::AppUsageError,
                  "",
                  "unknown option '--fullscreen'"},
        ParseCase{"DoubleDashThenOptionLikeFile",
                  {"--", "--help"},
                  CCommandLineInfo::FileOpen,
                  "--help",
                  ""},
        ParseCase{"DoubleDashThenDoubleDash", {"--", "--"}, CCommandLineInfo::FileOpen, "--", ""},
        ParseCase{"FileThenDoubleDashThenFile",
                  {"a.png", "--", "-b.png"},
                  CCommandLineInfo::AppUsageError,
                  "a.png",
                  "only one FILE can be opened, but '-b.png' follows 'a.png'"},
        ParseCase{"DoubleDashAlone", {"--"}, CCommandLineInfo::FileNew, "", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// The program itself, run without a display: what ends before any window needs none.
struct RunCase {
    // Becomes part of the test's name, so it must be unique within the list.
    const char* name;
    QStringList arguments;
    // 0 for help and the version, 2 for a mistake on the command line.
    int exitCode;
    std::string standardOutput;
    std::string standardError;
};

class RunningContoura : public testing::TestWithParam<RunCase> {};

// Starts the built executable and compares its exit code and both output streams exactly, so an
// extra warning on standard error fails the test as well.
TEST_P(RunningContoura, PrintsAndExitsWithoutAWindow) {
    const RunCase& c = GetParam();
    // The child gets a copy of this process's environment with just the display variables taken
    // out; others it may need to start, such as library paths, stay.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess contoura;
    contoura.setProcessEnvironment(environment);
    contoura.start(CONTOURA_EXECUTABLE, c.arguments);
    // False if the program could not be started or is still running after 60 seconds. The checks
    // below would then mean nothing, so the test stops.
    ASSERT_TRUE(contoura.waitForFinished(60000));
    // An exit code is meaningful only after a normal exit, so a crash is told apart here first.
    EXPECT_EQ(contoura.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(contoura.exitCode(), c.exitCode);
    // QProcess keeps the two streams apart by default, which lets the cases tell help on standard
    // output from errors on standard error.
    EXPECT_EQ(contoura.readAllStandardOutput().toStdString(), c.standardOutput);
    EXPECT_EQ(contoura.readAllStandardError().toStdString(), c.standardError);
}

// Help prints the usage text alone to standard output. A mistake prints "contoura: ", the message
// and a newline, then the usage text, to standard error. HelpAfterAFile shows that a file given
// first does not get opened when help follows. The version is joined to its neighbours as adjacent
// literals, so the macro must expand to a string literal.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RunningContoura,
    testing::Values(
        RunCase{"Help", {"--help"}, 0, kContouraUsage, ""},
        RunCase{"HelpAfterAFile", {"a.png", "-h"}, 0, kContouraUsage, ""},
        RunCase{"Version", {"--version"}, 0, "contoura " CONTOURA_PROJECT_VERSION "\n", ""},
        RunCase{"UnknownOption",
                {"--fullscreen"},
                2,
                "",
                std::string("contoura: unknown option '--fullscreen'\n") + kContouraUsage},
        RunCase{"TwoFiles",
                {"a.png", "b.png"},
                2,
                "",
                std::string("contoura: only one FILE can be opened, but 'b.png' follows "
                            "'a.png'\n") +
                    kContouraUsage},
        // Qt's own options are not the program's.
        RunCase{"QtOption",
                {"-platform", "offscreen"},
                2,
                "",
                std::string("contoura: unknown option '-platform'\n") + kContouraUsage}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
