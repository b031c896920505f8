// Running a program as a child of the test: with its environment changed, its standard output
// and error collected, and how it ended.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Changes to the environment the child inherits: a variable with a value is set to it, one
// without is removed.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ChildProcessResult {
    bool started = false;   // the program could be run at all
    bool finished = false;  // it ended by itself within the time given
    int exitCode = -1;      // its exit status; -1 when it did not end by exiting
    // What it wrote, as text: the line ends of the system's text streams (CR LF on Windows)
    // read as "\n".
    std::string standardOutput, standardError;
};

// What the child finds on its standard input.
enum class ChildInput {
    kNothing,       // an empty file
    kEndlessZeros,  // zero bytes for as long as it reads (on Windows a pipe, kept full)
};

// Runs the program with the arguments, with this process's environment changed as given and
// the input given on its standard input, and waits for it to end; after timeoutMs
// milliseconds one still running is killed.
ChildProcessResult RunChildProcess(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments,
                                   const EnvironmentChanges& environment = {},
                                   int timeoutMs = 60000, ChildInput input = ChildInput::kNothing);
