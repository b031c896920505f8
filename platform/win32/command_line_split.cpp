/*
 * Turns the UTF-16 command line into UTF-8 arguments; a null or empty line, or a failed split,
 * gives an empty list.
 */
#include "platform/win32/command_line_split.h"

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

std::vector<std::string> ArgumentsAfterProgramName(const wchar_t* commandLine) {
    std::vector<std::string> arguments;
    // An empty command line would stand for the executable's own path.
    if (!commandLine || !*commandLine) {
        return arguments;
    }
    int count = 0;
    wchar_t** split = CommandLineToArgvW(commandLine, &count);
    if (!split) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Utf8(split[i]));
    }
    // The pointers and their strings are one block, so a single call frees both.
    LocalFree(split);
    return arguments;
}
