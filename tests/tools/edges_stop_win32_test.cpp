// contoura-edges.exe stopped in the middle of a batch of large pictures, from its console
// (Ctrl+Break, which ends it with STATUS_CONTROL_C_EXIT) or killed outright (TerminateProcess,
// as Task Manager ends a program): every picture it had finished is there whole, and none of
// the hidden files of the pictures it was writing is left.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cpu/sobel_filter.h"
#include "imaging/bgr_buffer.h"
#include "imaging/bmp_writer.h"
#include "platform/win32/windows_api.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/under_wine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the tool over 24 names of one large picture, polls its output folder until a finished
// picture and a partly written hidden file are seen in the same scan, and stops it at that moment.
// What is left is then compared byte for byte with a BMP made here by SobelImage and WriteBmpFile.
// The two StopCase values share this path and differ only in how the tool is stopped and which
// exit status that must give. One deadline covers both the polling and the wait for the end.
constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr int kPictures = 24;
constexpr auto kDeadline = std::chrono::seconds(120);
constexpr DWORD kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// Returning TRUE ends the handling of Ctrl+Break in this process before the default handler, which
// would exit it. Other events are passed on. Handler functions belong to one process, so the tool
// is not spared.
BOOL WINAPI SpareThisProcess(DWORD event) {
    return event == CTRL_BREAK_EVENT;
}

// A finished picture, and a hidden one less than half written: stopped then, the tool is
// surely writing, not between its last write and the rename that names the file, a moment
// in which a killed process leaves its file behind.
bool HasAFinishedAndAHalfWrittenFile(const std::filesystem::path& folder,
                                     std::uintmax_t wholeSize) {
    bool finished = false;
    bool writing = false;
    std::error_code error;
    // The tool renames files while this runs, so errors go to an error_code instead of throwing.
    // An error ends the scan, and the answer rests on what was seen until then.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->path().filename().string().starts_with(".")) {
            finished = true;
        } else {
            std::error_code sizeError;
            const std::uintmax_t size = entry->file_size(sizeError);
            // For a whole size of 18,000,054 bytes the limit is 9,000,027. A file that vanished
            // before its size was read does not count.
            writing = writing || (!sizeError && size < wholeSize / 2);
        }
    }
    return finished && writing;
}

struct StopCase {
    const char* name;
    bool fromTheConsole;  // else killed
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class EdgesStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(EdgesStopTest, LeavesTheFinishedPicturesAndNothingElse) {
    const bool fromTheConsole = GetParam().fromTheConsole;
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const auto out = folder / "out";
    std::filesystem::create_directory(out);
    std::filesystem::create_directory(folder / "in");
    Bytes pixels(PackedBufferSize(kWidth, kHeight));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Bits 13 to 20 of the product, so neighbouring bytes differ widely: i = 0, 1, 2 give 0,
        // 187, 119.
        pixels[i] = std::uint8_t(i * 2654435761u >> 13);
    }
    const auto picture = folder / "in" / "p00.bmp";
    ASSERT_TRUE(WriteBmpFile(picture, kWidth, kHeight, AlignRows(pixels, kWidth, kHeight).data()));
    // Works in place, so the input picture has to be written before this call; from here on pixels
    // holds the expected edges.
    SobelImage(kHeight, 0, kWidth, pixels.data());
    const auto expected = folder / "expected.bmp";
    ASSERT_TRUE(WriteBmpFile(expected, kWidth, kHeight, AlignRows(pixels, kWidth, kHeight).data()));
    const Bytes expectedBytes = ReadFileBytes(expected);

    std::wstring commandLine = L"\"" + std::filesystem::path(CONTOURA_EDGES_TOOL).wstring() +
                               L"\" -j 2 -o \"" + out.wstring() + L"\" \"" + picture.wstring() +
                               L"\"";
    for (int i = 1; i < kPictures; ++i) {
        // Gives p11.bmp to p33.bmp beside p00.bmp. Two digits throughout keep each name at the 7
        // characters checked at the end, and hard links spare 23 copies of the data.
        const auto link = folder / "in" / ("p" + std::to_string(10 + i) + ".bmp");
        std::filesystem::create_hard_link(picture, link);
        commandLine += L" \"" + link.wstring() + L"\"";
    }
    // The console's events reach every process attached to it; this one takes Ctrl+Break
    // as handled.
    AllocConsole();
    SetConsoleCtrlHandler(SpareThisProcess, TRUE);
    // A trial event, sent before the tool exists and absorbed by the handler just set. Where it
    // fails outside Wine the test goes on, and the real event below reports the failure.
    if (fromTheConsole && !GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) && RunningUnderWine()) {
        GTEST_SKIP() << "Wine 8 sends no console events (GenerateConsoleCtrlEvent fails with "
                     << GetLastError() << ")";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // CreateProcessW may write into the command line, hence data() of a string owned here. With no
    // creation flags the tool shares this console and can receive its events.
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &child))
        << CONTOURA_EDGES_TOOL;
    CloseHandle(child.hThread);
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    bool caught = false;
    while (!caught && WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT &&
           std::chrono::steady_clock::now() < deadline) {
        caught = HasAFinishedAndAHalfWrittenFile(out, expectedBytes.size());
        if (!caught) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(caught) << "the batch was never seen with a picture done and one half written";
    constexpr DWORD kKilled = 9;
    if (caught && fromTheConsole) {
        EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) << GetLastError();
    } else if (caught) {
        EXPECT_TRUE(TerminateProcess(child.hProcess, kKilled)) << GetLastError();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Past the deadline the rest is negative; cast to DWORD unclamped, -5 would become a wait of
    // 4294967291 ms.
    if (WaitForSingleObject(child.hProcess, DWORD(std::max<long long>(left.count(), 0))) !=
        WAIT_OBJECT_0) {
        TerminateProcess(child.hProcess, 1);
        // TerminateProcess returns before the process is gone; the output folder must not be read
        // until it is.
        WaitForSingleObject(child.hProcess, INFINITE);
        ADD_FAILURE() << "the tool did not end on " << GetParam().name;
    }
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    // Checked only now, so that an early return leaves neither a running tool nor an open handle.
    ASSERT_TRUE(caught);
    EXPECT_EQ(status, fromTheConsole ? kControlCExit : kKilled);

    std::size_t finished = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(name.size() == 7 && name.starts_with("p") && name.ends_with(".bmp"))
            << "left in the output folder: " << name;
        EXPECT_TRUE(ReadFileBytes(entry.path()) == expectedBytes) << name << " is not whole";
        ++finished;
    }
    EXPECT_GT(finished, 0u);
    EXPECT_LT(finished, std::size_t(kPictures)) << "the batch finished before it was stopped";
}

INSTANTIATE_TEST_SUITE_P(Ways, EdgesStopTest,
                         ::testing::Values(StopCase{"CtrlBreak", true}, StopCase{"Killed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
