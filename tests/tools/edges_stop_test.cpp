// contoura-edges stopped by a signal in the middle of a batch of large pictures: SIGINT, SIGTERM
// and SIGHUP end it with the signal's own status, every picture it had finished is there whole,
// and nothing of the pictures it was writing is left in the output folder, hidden or not;
// whether its new files start without a name (Linux's O_TMPFILE, which even SIGKILL leaves
// nothing of) or hidden under one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cpu/sobel_filter.h"
#include "imaging/bgr_buffer.h"
#include "imaging/bmp_writer.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/tools/edges_tool_support.h"

extern char** environ;

namespace {

// 18 MB of BMP for each picture: each is written for long enough to be caught at it.
constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr int kPictures = 24;
constexpr auto kDeadline = std::chrono::seconds(120);

struct StopCase {
    const char* name;
    int signal;
    bool named;              // the tool told to name its new files from the start
    bool replacing = false;  // each output there before, to be replaced
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// The tool as a child with the stop signals at their defaults, whatever this process has.
class RunningTool {
public:
    RunningTool(const TemporaryFolder& folder, std::vector<std::string> words, bool named) {
        words.insert(words.begin(), CONTOURA_EDGES_TOOL);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            variables.emplace_back(*entry);
        }
        if (named) {
            variables.emplace_back("CONTOURA_NAMED_TEMPORARY_FILES=1");
        }
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        const std::string errors = (folder / "tool.stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&defaults, signal);
        }
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningTool() {
        if (m_pid > 0 && !m_bEnded) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
        }
    }
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    pid_t Pid() const { return m_pid; }

    // True once the child has ended; its wait status is then Status().
    bool HasEnded() {
        if (!m_bEnded && waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_bEnded = true;
        }
        return m_bEnded;
    }
    int Status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_bEnded = false;
};

const std::uintmax_t kBmpBytes = 54 + std::uintmax_t(AlignedRowLength(kWidth)) * kHeight;

// Whether the process holds a file open in folder that is less than half written: stopped
// then, the tool is surely writing, not between naming a finished file and renaming it over
// the old one, the one moment in which even SIGKILL leaves a name behind.
bool WritesInto(pid_t pid, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error),
         end;
         !error && entry != end; entry.increment(error)) {
        std::error_code unread;
        if (!std::filesystem::read_symlink(entry->path(), unread).string().starts_with(prefix)) {
            continue;
        }
        struct stat file {};
        if (stat(entry->path().c_str(), &file) == 0 &&
            std::uintmax_t(file.st_size) < kBmpBytes / 2) {
            return true;
        }
    }
    return false;
}

// What an output holds before the tool replaces it.
const Bytes kOldBytes = {'o', 'l', 'd'};

bool HasAFinishedPicture(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code gone;
        if (!entry->path().filename().string().starts_with(".") &&
            std::filesystem::file_size(entry->path(), gone) == kBmpBytes) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

bool FolderTakesUnnamedFiles(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    close(descriptor);
    return true;
}

class EdgesStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(EdgesStopTest, LeavesTheFinishedPicturesAndNothingElse) {
    const StopCase& c = GetParam();
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const auto out = folder / "out";
    std::filesystem::create_directory(out);
    std::filesystem::create_directory(folder / "in");
    if (!c.named && !FolderTakesUnnamedFiles(out)) {
        GTEST_SKIP() << "the temporary folder's file system has no unnamed files (O_TMPFILE)";
    }
    Bytes pixels(PackedBufferSize(kWidth, kHeight));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = std::uint8_t(i * 2654435761u >> 13);
    }
    const auto picture = folder / "in" / "p00.bmp";
    ASSERT_TRUE(WriteBmpFile(picture, kWidth, kHeight, AlignRows(pixels, kWidth, kHeight).data()));
    std::vector<std::string> arguments = {"-j", "2", "-o", out.string(), picture.string()};
    for (int i = 1; i < kPictures; ++i) {
        const auto link = folder / "in" / ("p" + std::to_string(10 + i) + ".bmp");
        std::filesystem::create_hard_link(picture, link);
        arguments.push_back(link.string());
    }
    if (c.replacing) {
        for (std::size_t i = 4; i < arguments.size(); ++i) {
            ASSERT_TRUE(
                WriteFileBytes(out / std::filesystem::path(arguments[i]).filename(), kOldBytes));
        }
    }

    RunningTool tool(folder, arguments, c.named);
    ASSERT_GT(tool.Pid(), 0) << CONTOURA_EDGES_TOOL;
    // Caught with one picture done and another being written.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    bool caught = false;
    while (!caught && !tool.HasEnded() && std::chrono::steady_clock::now() < deadline) {
        caught = HasAFinishedPicture(out) && WritesInto(tool.Pid(), out);
        if (!caught) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(caught) << "the batch was never seen with a picture done and one being written";
    ASSERT_EQ(kill(tool.Pid(), c.signal), 0);
    while (!tool.HasEnded() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(tool.HasEnded()) << "the tool did not end on " << strsignal(c.signal);
    EXPECT_TRUE(WIFSIGNALED(tool.Status()) && WTERMSIG(tool.Status()) == c.signal)
        << "wait status " << tool.Status();

    SobelImage(kHeight, 0, kWidth, pixels.data());
    std::size_t finished = 0;
    const std::vector<std::string> left = EntriesOf(out);
    for (const std::string& name : left) {
        ASSERT_TRUE(name.size() == 7 && name.starts_with("p") && name.ends_with(".bmp"))
            << "left in the output folder: " << name;
        if (c.replacing && ReadFileBytes(out / name) == kOldBytes) {
            continue;
        }
        EXPECT_TRUE(BmpPixels(out / name, kWidth, kHeight) == pixels) << name << " is not whole";
        ++finished;
    }
    EXPECT_GT(finished, 0u);
    EXPECT_LT(finished, std::size_t(kPictures)) << "the batch finished before the signal";
    if (c.replacing) {
        EXPECT_EQ(left.size(), std::size_t(kPictures)) << "an old output is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, EdgesStopTest,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, false},
                                           StopCase{"Terminate", SIGTERM, false},
                                           StopCase{"HangUp", SIGHUP, false},
                                           StopCase{"Kill", SIGKILL, false},
                                           StopCase{"InterruptNamed", SIGINT, true},
                                           StopCase{"TerminateNamed", SIGTERM, true},
                                           StopCase{"HangUpNamed", SIGHUP, true},
                                           StopCase{"InterruptReplacing", SIGINT, false, true},
                                           StopCase{"KillReplacing", SIGKILL, false, true},
                                           StopCase{"InterruptReplacingNamed", SIGINT, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
