// The entry point as a started program sees it: its name, its arguments from the UTF-16
// command line, the order of its Init functions and its exit code, and what it prints to the
// console of the program that started it. The program is entry_probe.cpp, a window program.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

namespace fs = std::filesystem;

// entry_probe.cpp's exit codes: after InitApplication refused, and the quit message's.
constexpr DWORD kExitInstanceCode = 3;
constexpr DWORD kQuitCode = 5;

fs::path ProbeBesideThisProgram() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return fs::path(path).parent_path() / L"contoura_entry_probe.exe";
}

struct Finished {
    DWORD exitCode = 0;
    std::string output;  // output and errors, as they came
};

std::wstring Quoted(const fs::path& program) {
    return L"\"" + program.wstring() + L"\"";
}

DWORD WaitForExitCode(const PROCESS_INFORMATION& process) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

// Starts the program with its output and errors into one pipe, and waits for it.
Finished RunWithPipe(const fs::path& program, const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring commandLine = Quoted(program) + L" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr,
                                        nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    Finished finished;
    if (!started) {
        ADD_FAILURE() << "could not start " << Utf8(program.wstring());
        CloseHandle(readEnd);
        return finished;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        finished.output.append(buffer, read);
    }
    CloseHandle(readEnd);
    finished.exitCode = WaitForExitCode(process);
    // The runtime writes text streams with the system's line ends.
    std::erase(finished.output, '\r');
    return finished;
}

// The console's lines up to its cursor, without their trailing blanks.
std::string ConsoleText() {
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    GetConsoleScreenBufferInfo(console, &buffer);
    std::wstring text;
    std::wstring row(static_cast<std::size_t>(buffer.dwSize.X), L' ');
    for (SHORT y = 0; y < buffer.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()),
                                    COORD{0, y}, &read);
        const std::size_t end = row.find_last_not_of(L' ', read == 0 ? 0 : read - 1);
        text += (end == std::wstring::npos ? L"" : row.substr(0, end + 1)) + L"\n";
    }
    CloseHandle(console);
    return Utf8(text);
}

// A folder of its own for each test, with a space and characters beyond ANSI in its name.
class EntryPoint : public testing::Test {
protected:
    void SetUp() override {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / (L"contoura entry \u00FC\U0001F600 " + Utf16(test));
        std::error_code leftOver;
        fs::remove_all(folder, leftOver);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The system may still hold the ended program's file for a moment; a folder left
        // behind is removed by the next run.
        std::error_code stillOpen;
        fs::remove_all(folder, stillOpen);
    }

    // The probe under another name in the test's folder.
    fs::path ProbeNamed(const std::wstring& fileName) {
        const fs::path copy = folder / fileName;
        fs::copy_file(ProbeBesideThisProgram(), copy);
        return copy;
    }

    fs::path folder;
};

TEST_F(EntryPoint, NameIsTheFileNameWithoutItsLastExtension) {
    const Finished finished = RunWithPipe(ProbeNamed(L"S\u00E4ge v2.0 \U0001F600.exe"), L"");
    EXPECT_EQ(finished.output, "name: S\xC3\xA4ge v2.0 \xF0\x9F\x98\x80\nerror stream\n");
}

struct ArgumentsCase {
    const char* name;
    std::wstring arguments;            // the command line after the program
    std::vector<std::string> printed;  // the probe's "argument:" lines
};

void PrintTo(const ArgumentsCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class EntryPointArguments : public EntryPoint, public testing::WithParamInterface<ArgumentsCase> {};

TEST_P(EntryPointArguments, ComeFromTheUnicodeCommandLineOneEach) {
    const Finished finished = RunWithPipe(ProbeNamed(L"probe.exe"), GetParam().arguments);
    std::string expected = "name: probe\n";
    for (const std::string& argument : GetParam().printed) {
        expected += "argument: " + argument + "\n";
    }
    EXPECT_EQ(finished.output, expected + "error stream\n");
    EXPECT_EQ(finished.exitCode, kExitInstanceCode);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, EntryPointArguments,
    testing::Values(
        ArgumentsCase{"None", L"", {}},
        ArgumentsCase{"FileWithSpacesAndBeyondAnsi",
                      L"\"C:\\Neue Bilder\\Bild \u00FC \u56FE \U0001F600.png\"",
                      {"C:\\Neue Bilder\\Bild \xC3\xBC \xE5\x9B\xBE \xF0\x9F\x98\x80.png"}},
        ArgumentsCase{
            "OptionsAndFile", L"--version -- \"-a b.png\"", {"--version", "--", "-a b.png"}},
        ArgumentsCase{"EscapedQuoteAndTrailingBackslash",
                      L"\"say \\\"hi\\\"\" C:\\dir\\",
                      {"say \"hi\"", "C:\\dir\\"}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

TEST_F(EntryPoint, WindowPartRunsTheMessageLoopUntilItsQuitCode) {
    const Finished finished = RunWithPipe(ProbeNamed(L"probe.exe"), L"--window");
    EXPECT_EQ(finished.output, "name: probe\nargument: --window\nerror stream\n");
    EXPECT_EQ(finished.exitCode, kQuitCode);
}

// On Windows a window program started from a console gets neither standard handles nor the
// console; started detached, it is the same under Wine.
TEST_F(EntryPoint, WindowProgramPrintsToTheConsoleItWasStartedFrom) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const fs::path probe = ProbeNamed(L"probe.exe");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = Quoted(probe) + L" --version";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(probe.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                               DETACHED_PROCESS, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForExitCode(process), kExitInstanceCode);
    EXPECT_EQ(ConsoleText(), "name: probe\nargument: --version\nerror stream\n");
    FreeConsole();
}

}  // namespace
