// Standard output through its handle, not the C library's descriptor, which would turn each
// line feed of a picture into a carriage return and a line feed.

#include "tools/edges/standard_output.h"

#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"

namespace {

// Bytes handed to one WriteFile, whose count is 32 bits.
constexpr std::size_t kMostBytesPerWrite = 1 << 30;

bool IsConsole(DWORD stream, DWORD& mode) {
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

bool WriteToStandardOutput(const void* data, std::size_t size, std::string& reason) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const DWORD chunk =
            static_cast<DWORD>(size < kMostBytesPerWrite ? size : kMostBytesPerWrite);
        DWORD written = 0;
        if (!WriteFile(output, bytes, chunk, &written, nullptr) || written == 0) {
            reason = SystemMessage(GetLastError());
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return IsConsole(STD_OUTPUT_HANDLE, mode);
}

bool StandardErrorIsTerminal() {
    // A console shows the escape sequences only once asked to (Windows 10 and later); one
    // that refuses gets no progress line.
    DWORD mode = 0;
    return IsConsole(STD_ERROR_HANDLE, mode) &&
           SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE),
                          mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}
