// posix_spawn for plain runs, forkpty for runs on a terminal.

#include "tests/tools/edges_tool_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cerrno>

#include "cpu/sobel_filter.h"
#include "imaging/bgr_buffer.h"
#include "imaging/image_file.h"
#include "tests/imaging/file_bytes.h"

// Starts the tool as a child process, collects its exit status and output, and makes and reads
// back the pictures used with it. RunTool sends the streams to files and reads them after the tool
// has ended, while RunToolOnTerminal has to read the terminal as the tool runs; both finish
// through ExitStatusOf and TakeFile. Both hand on environ, so a variable a test sets reaches the
// tool. The picture readers all return packed pixels, which lets tests compare them directly.
extern char** environ;

namespace {

// The pointers lead into words, which must outlive the result and stay unchanged until the tool is
// started. The null at the end is what exec needs to find the end of the list.
std::vector<char*> Argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

int ExitStatusOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // Also the result for a tool ended by a signal; it lies outside the 0 to 255 of a normal exit
    // and equals the value ToolRun starts with.
    return -1;
}

std::string TakeFile(const std::filesystem::path& path) {
    const Bytes bytes = ReadFileBytes(path);
    // Removed so that a test listing the folder finds only its own files and the tool's.
    std::filesystem::remove(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

ToolRun RunTool(const TemporaryFolder& folder, const std::vector<std::string>& arguments,
                const std::filesystem::path& standardInput) {
    const std::string outPath = (folder / "tool.stdout").string();
    const std::string errPath = (folder / "tool.stderr").string();
    const std::string inPath = standardInput.empty() ? "/dev/null" : standardInput.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> words = {CONTOURA_EDGES_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Argv(words);
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, CONTOURA_EDGES_TOOL, &actions, nullptr, argv.data(), environ) == 0) {
        run.exitStatus = ExitStatusOf(pid);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = TakeFile(outPath);
    run.errors = TakeFile(errPath);
    return run;
}

ToolRun RunToolOnTerminal(const TemporaryFolder& folder, const std::vector<std::string>& arguments,
                          bool outputOnTerminal) {
    const std::string outPath = (folder / "tool.stdout").string();
    std::vector<std::string> words = {CONTOURA_EDGES_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Argv(words);
    ToolRun run;
    int terminal = -1;
    // The child starts with streams 0, 1 and 2 on the new terminal, and terminal is the parent's
    // end of it. argv is built before the fork, so the child only has to make plain system calls.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty failed";
        return run;
    }
    if (pid == 0) {
        if (!outputOnTerminal) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            close(out);
        }
        execve(CONTOURA_EDGES_TOOL, argv.data(), environ);
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    char chunk[4096];
    for (;;) {
        // Read to the end before waiting for the tool: a terminal holds little unread text, and a
        // tool blocked on a full one would never exit.
        const ssize_t got = read(terminal, chunk, sizeof chunk);
        if (got > 0) {
            run.errors.append(chunk, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the tool has exited and closed its side
        }
    }
    close(terminal);
    run.exitStatus = ExitStatusOf(pid);
    if (!outputOnTerminal) {
        run.output = TakeFile(outPath);
    }
    return run;
}

void WriteFixture(const std::filesystem::path& path, int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With width 12 and seed 0, pixel (1, 2) gets red 90 + 26 = 116, green 7 + 80 = 87 and
            // blue 10 + 2 = 12. Blue jumps to 230 right of the middle column.
            image.setPixelColor(
                x, y,
                QColor((x * 90 + y * 13 + seed * 29) % 256, (x * x * 7 + y * 40 + seed) % 256,
                       x > width / 2 ? 230 - seed % 7 : 10 + y % 200));
        }
    }
    const std::string format = path.extension() == ".jpg" ? "jpg" : "png";
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), format.c_str()));
}

Bytes ExpectedEdges(const std::filesystem::path& picture, bool cartoon) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    // Starts from the saved file and not from the fixture's formula, since a JPEG does not give
    // back the exact colours.
    EXPECT_TRUE(LoadImageFile(picture, width, height, pixels));
    SobelImage(height, cartoon ? 1 : 0, width, pixels.data());
    return pixels;
}

Bytes BmpPixelsOf(const Bytes& file, int width, int height) {
    const std::size_t row = AlignedRowLength(width);
    EXPECT_EQ(file.size(), 54 + row * height);
    // EXPECT_EQ does not stop the function, so this return keeps the reads below inside the file.
    // A 5 x 3 picture has rows of 15 bytes padded to 16, which makes 54 + 48 = 102 bytes.
    if (file.size() != 54 + row * height) {
        return {};
    }
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[10], 54);
    // The low two bytes, lowest first, are enough for the tests' small sizes. A positive height
    // means the bottom row comes first.
    EXPECT_EQ(file[18] | file[19] << 8, width);
    EXPECT_EQ(file[22] | file[23] << 8, height);
    EXPECT_EQ(file[28], 24);
    Bytes packed;
    for (int r = 0; r < height; ++r) {
        const auto start = file.begin() + 54 + r * row;
        packed.insert(packed.end(), start, start + width * 3);
        for (std::size_t j = width * 3; j < row; ++j) {
            EXPECT_EQ(start[j], 0) << "padding of row " << r;
        }
    }
    return packed;
}

Bytes BmpPixels(const std::filesystem::path& path, int width, int height) {
    return BmpPixelsOf(ReadFileBytes(path), width, height);
}

Bytes DecodedPixels(const std::filesystem::path& path, int width, int height) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    Bytes pixels;
    if (!LoadImageFile(path, w, h, pixels) || w != width || h != height) {
        ADD_FAILURE() << path << " does not decode as a picture of " << width << " x " << height;
        return {};
    }
    return pixels;
}
