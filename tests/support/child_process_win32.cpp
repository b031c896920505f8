// Child processes on Windows: CreateProcessW with both outputs on pipes, each drained by a
// thread of its own so that a child filling one pipe never waits on the other.
#include "tests/support/child_process.h"

#include <cwchar>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// Variable names are compared without regard to case, as Windows does.
struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    }
};

// The environment block CreateProcessW takes: NAME=value entries, each ended by a zero, and a
// zero after the last.
std::wstring ChangedEnvironmentBlock(const EnvironmentChanges& changes) {
    std::map<std::wstring, std::wstring, NoCase> variables;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
            const std::wstring text(entry);
            // Names may start with "=" (the current folder of each drive), so look past it.
            const std::size_t equals = text.find(L'=', 1);
            if (equals != std::wstring::npos) {
                variables[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[Utf16(name)] = Utf16(*value);
        } else {
            variables.erase(Utf16(name));
        }
    }
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name + L"=" + value;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

// An argument as the C runtime's parser (CommandLineToArgvW's rules) gives it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // Before the closing quote, too.
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

// Reads the pipe until the child closes it; the C runtime's text streams end lines in CR LF,
// read here as "\n".
void Drain(HANDLE pipe, std::string& text) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
}

}  // namespace

ChildProcessResult RunChildProcess(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments,
                                   const EnvironmentChanges& environment, int timeoutMs,
                                   ChildInput input) {
    ChildProcessResult result;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE outputRead = nullptr, outputWrite = nullptr, errorRead = nullptr, errorWrite = nullptr;
    if (!CreatePipe(&outputRead, &outputWrite, &inherited, 0)) {
        return result;
    }
    if (!CreatePipe(&errorRead, &errorWrite, &inherited, 0)) {
        CloseHandle(outputRead);
        CloseHandle(outputWrite);
        return result;
    }
    // Only the child's ends are inherited.
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errorRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr);
    HANDLE zerosRead = nullptr, zerosWrite = nullptr;
    if (input == ChildInput::kEndlessZeros) {
        if (!CreatePipe(&zerosRead, &zerosWrite, &inherited, 0)) {
            zerosRead = zerosWrite = nullptr;
        } else {
            SetHandleInformation(zerosWrite, HANDLE_FLAG_INHERIT, 0);
        }
    }

    std::wstring commandLine = Quoted(program.wstring());
    for (const std::string& argument : arguments) {
        commandLine += L" " + Quoted(Utf16(argument));
    }
    std::wstring block = ChangedEnvironmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = zerosRead != nullptr ? zerosRead : nothing;
    startup.hStdOutput = outputWrite;
    startup.hStdError = errorWrite;
    PROCESS_INFORMATION child{};
    result.started = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr,
                                    TRUE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                    block.data(), nullptr, &startup, &child) != 0;
    // The child holds its own copies; the pipes end when it does.
    CloseHandle(outputWrite);
    CloseHandle(errorWrite);
    if (nothing != INVALID_HANDLE_VALUE) {
        CloseHandle(nothing);
    }
    if (zerosRead != nullptr) {
        CloseHandle(zerosRead);
    }
    // Writes zeros until the child has gone and the pipe breaks.
    std::thread zeroWriter;
    if (zerosWrite != nullptr && result.started) {
        zeroWriter = std::thread([zerosWrite] {
            const std::vector<char> zeros(1 << 16, 0);
            DWORD written = 0;
            while (WriteFile(zerosWrite, zeros.data(), DWORD(zeros.size()), &written, nullptr)) {
            }
        });
    }

    if (result.started) {
        std::thread outputReader(Drain, outputRead, std::ref(result.standardOutput));
        std::thread errorReader(Drain, errorRead, std::ref(result.standardError));
        result.finished = WaitForSingleObject(child.hProcess, DWORD(timeoutMs)) == WAIT_OBJECT_0;
        if (!result.finished) {
            TerminateProcess(child.hProcess, 1);
            WaitForSingleObject(child.hProcess, INFINITE);
        }
        outputReader.join();
        errorReader.join();
        if (zeroWriter.joinable()) {
            zeroWriter.join();
        }
        DWORD code = 0;
        if (result.finished && GetExitCodeProcess(child.hProcess, &code)) {
            result.exitCode = int(code);
        }
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    if (zeroWriter.joinable()) {
        zeroWriter.join();
    }
    if (zerosWrite != nullptr) {
        CloseHandle(zerosWrite);
    }
    CloseHandle(outputRead);
    CloseHandle(errorRead);
    return result;
}
