// Child processes on POSIX systems: posix_spawn with both outputs on pipes, read until the
// child closes them.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>

// RunChildProcess opens a pipe for each output, builds the argument and environment arrays and
// spawns the child. It then closes its own write ends and lets ReadUntilClosed collect both
// outputs until they end or the deadline passes. A child past the deadline is killed, and a
// started child is waited for in either case. A failure before the spawn returns the default
// result, with started false.
extern char** environ;

namespace {

std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        // The first "=" divides the entry, so "A=b=c" is the variable A with the value "b=c"; an
        // entry without one is left out.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers lead into the strings themselves, so the vector of texts must outlive the result
// and stay unchanged. The null at the end is how posix_spawn finds the end of the array.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes until the child has closed them or the deadline has passed; false then.
bool ReadUntilClosed(int outputPipe, int errorPipe, std::string& output, std::string& error,
                     std::chrono::steady_clock::time_point deadline) {
    pollfd pipes[2] = {{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
    std::string* targets[2] = {&output, &error};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Parts of a millisecond are cut off, so less than 1 ms left already counts as passed.
        if (left.count() <= 0) {
            return false;
        }
        if (poll(pipes, 2, int(left.count())) < 0) {
            continue;  // interrupted by a signal
        }
        // When poll times out, no revents are set, so this loop does nothing and the next round
        // finds the deadline passed.
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            // A hang-up sets revents too. What is still in the pipe is read first, then read
            // returns 0 and the pipe counts as closed; so does a read that fails.
            const ssize_t got = read(pipes[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, std::size_t(got));
            } else {
                pipes[i].fd = -1;  // closed: poll skips it from now on
                --open;
            }
        }
    }
    return true;
}

}  // namespace

ChildProcessResult RunChildProcess(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments,
                                   const EnvironmentChanges& environment, int timeoutMs,
                                   ChildInput input) {
    ChildProcessResult result;
    int output[2], error[2];
    // O_CLOEXEC keeps the pipes' original descriptors out of the child; the copies that dup2 makes
    // as 1 and 2 do not carry the flag and stay open.
    if (pipe2(output, O_CLOEXEC) != 0) {
        return result;
    }
    if (pipe2(error, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, 0, input == ChildInput::kEndlessZeros ? "/dev/zero" : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, error[1], 2);

    std::vector<std::string> argumentTexts = {program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = ChangedEnvironment(environment);
    std::vector<char*> argv = PointersTo(argumentTexts), envp = PointersTo(environmentTexts);
    pid_t child = 0;
    // posix_spawn returns an error number, 0 for success, and takes the path as it is, without
    // searching PATH.
    result.started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the pipes would never report their end and each run
    // would last until the deadline.
    close(output[1]);
    close(error[1]);

    if (result.started) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        result.finished = ReadUntilClosed(output[0], error[0], result.standardOutput,
                                          result.standardError, deadline);
        if (!result.finished) {
            kill(child, SIGKILL);
        }
        int status = 0;
        pid_t waited;
        do {
            // Also collects a child just killed, so no zombie is left; a wait interrupted by a
            // signal is repeated.
            waited = waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        // A child ended by a signal, by itself or at the deadline, keeps the exit code -1.
        if (waited == child && result.finished && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
    }
    close(output[0]);
    close(error[0]);
    return result;
}
