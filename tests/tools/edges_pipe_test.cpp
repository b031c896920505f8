// contoura-edges on Linux inputs that are not plain files: a FIFO and a /dev/fd name (what a
// shell's <(...) hands over) give what the same bytes give as a file, for every picture of the
// hostile table; and a name that is not UTF-8 is a name all the same, for every format, in and
// out, and is printed as given.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/hostile_files.h"
#include "tests/support/picture_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr auto kFeedDeadline = std::chrono::seconds(60);

// Writes bytes into a pipe's or FIFO's write end as its reader takes them, without ever
// blocking: it stops when all are written, when the reader has gone, or once told to.
class Feeder {
public:
    // open gives the write end, -1 while there is none yet (a FIFO nobody reads).
    template <typename Open>
    Feeder(Bytes bytes, Open open)
        : m_thread([this, bytes = std::move(bytes), open] { Feed(bytes, open); }) {}
    ~Feeder() {
        m_stop = true;
        m_thread.join();
    }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

private:
    template <typename Open>
    void Feed(const Bytes& bytes, Open open) {
        const auto deadline = Clock::now() + kFeedDeadline;
        int end = -1;
        while (!m_stop && Clock::now() < deadline && (end = open()) < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polls for a reader
        }
        std::size_t done = 0;
        while (end >= 0 && !m_stop && done < bytes.size() && Clock::now() < deadline) {
            pollfd writable{end, POLLOUT, 0};
            if (poll(&writable, 1, 20) <= 0) {
                continue;
            }
            const ssize_t wrote = write(end, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
                break;  // the reader has gone
            }
            done += wrote > 0 ? std::size_t(wrote) : 0;
        }
        if (end >= 0) {
            close(end);
        }
    }

    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

struct Outcome {
    bool finished = false;
    int status = -1;
    std::string errors;  // with the input's name replaced by IN
    Bytes output;        // empty when there is none
};

std::string Replaced(std::string text, const std::string& name) {
    for (std::size_t at; !name.empty() && (at = text.find(name)) != std::string::npos;) {
        text.replace(at, name.size(), "IN");
    }
    return text;
}

Outcome RunOn(const std::string& input, const std::filesystem::path& output) {
    const ChildProcessResult run = RunChildProcess(CONTOURA_EDGES_TOOL, {input, output.string()});
    Outcome outcome{run.finished, run.exitCode, Replaced(run.standardError, input), {}};
    if (std::filesystem::exists(output)) {
        outcome.output = ReadFileBytes(output);
        std::filesystem::remove(output);
    }
    return outcome;
}

Outcome ThroughFifo(const TemporaryFolder& folder, const Bytes& bytes) {
    const std::filesystem::path fifo = folder / "fifo";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Outcome outcome;
    {
        // Opening a FIFO's write end without blocking fails until a reader has opened it.
        const Feeder feeder(bytes, [&] { return open(fifo.c_str(), O_WRONLY | O_NONBLOCK); });
        outcome = RunOn(fifo.string(), folder / "out.bmp");
    }
    std::filesystem::remove(fifo);
    return outcome;
}

Outcome ThroughDevFd(const TemporaryFolder& folder, const Bytes& bytes) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // The child inherits the read end under its number; the write end stays here.
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    Outcome outcome;
    {
        const Feeder feeder(bytes, [end = ends[1]] { return end; });
        outcome = RunOn("/dev/fd/" + std::to_string(ends[0]), folder / "out.bmp");
    }
    close(ends[0]);
    return outcome;
}

class EdgesPipedInput : public ::testing::TestWithParam<HostileFile> {
protected:
    // A reader gone early must not end the test with SIGPIPE.
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_P(EdgesPipedInput, GivesWhatTheFileGives) {
    TemporaryFolder folder;
    const std::filesystem::path input = GetParam().write(folder.Path());
    if (!std::filesystem::is_regular_file(input)) {
        GTEST_SKIP() << "not a file, so no bytes to pipe";
    }
    const Bytes bytes = ReadFileBytes(input);
    const Outcome asFile = RunOn(input.string(), folder / "out.bmp");
    ASSERT_TRUE(asFile.finished);
    for (const auto& [how, piped] : {std::pair{"a FIFO", ThroughFifo(folder, bytes)},
                                     std::pair{"/dev/fd", ThroughDevFd(folder, bytes)}}) {
        ASSERT_TRUE(piped.finished) << "through " << how;
        EXPECT_EQ(piped.status, asFile.status) << "through " << how << ": " << piped.errors;
        EXPECT_EQ(piped.errors, asFile.errors) << "through " << how;
        EXPECT_TRUE(piped.output == asFile.output) << "through " << how << ": the outputs differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EdgesPipedInput, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return HostileFileName(info.param); });

// Bytes no UTF-8 decoder takes, for file names.
const std::string kNotUtf8 = "\xff\xfe";

class EdgesByteNamedInput : public ::testing::TestWithParam<HostileFile> {};

TEST_P(EdgesByteNamedInput, DecodesAsUnderAPlainName) {
    TemporaryFolder folder;
    const std::filesystem::path written = GetParam().write(folder.Path());
    const std::filesystem::path renamed =
        folder.Path() / (kNotUtf8 + "-" + written.filename().string());
    std::filesystem::rename(written, renamed);
    const Outcome plain = [&] {
        std::filesystem::copy_file(renamed, folder / "plain");
        return RunOn((folder / "plain").string(), folder / "out.bmp");
    }();
    ASSERT_TRUE(plain.finished);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    const std::filesystem::path output = folder.Path() / (kNotUtf8 + "-edges.bmp");
    const Outcome named = RunOn(renamed.string(), output);
    ASSERT_TRUE(named.finished);
    EXPECT_EQ(named.status, 0) << named.errors;
    EXPECT_EQ(named.errors, plain.errors);
    EXPECT_TRUE(named.output == plain.output) << "the outputs differ";
}

// One file of each format and of each way the decoders take: PNG, BMP, a plain JPEG (the
// tool's own decoder), JPEGs with EXIF orientation and with a colour profile (the platform's).
std::vector<HostileFile> OneOfEachFormat() {
    HostileFile plainJpeg{"PlainJpeg",
                          [](const std::filesystem::path& folder) {
                              ArgbPicture picture(24, 16);
                              for (int y = 0; y < 16; ++y) {
                                  for (int x = 0; x < 24; ++x) {
                                      picture.Set(x, y, x < 12 ? 0xFFC03020 : 0xFF2040E0 + y);
                                  }
                              }
                              EXPECT_TRUE(WritePictureFile(picture, folder / "plain.jpg", "jpg"));
                              return folder / "plain.jpg";
                          },
                          true,
                          24,
                          16,
                          {}};
    std::vector<HostileFile> chosen = {plainJpeg};
    for (const HostileFile& file : HostileFiles()) {
        for (const char* name :
             {"PngRgba", "TopDownBmp", "JpegExifOrientation6", "JpegWithIccProfile"}) {
            if (file.name == name) {
                chosen.push_back(file);
            }
        }
    }
    return chosen;
}

INSTANTIATE_TEST_SUITE_P(Formats, EdgesByteNamedInput, ::testing::ValuesIn(OneOfEachFormat()),
                         [](const auto& info) { return HostileFileName(info.param); });

TEST(EdgesByteNames, AreShownAsGivenWhenTheInputIsMissing) {
    TemporaryFolder folder;
    const std::string input = (folder.Path() / (kNotUtf8 + ".png")).string();
    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {input, (folder / "out.bmp").string()});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError,
              "contoura-edges: cannot read " + input + ": No such file or directory\n");
}

}  // namespace
