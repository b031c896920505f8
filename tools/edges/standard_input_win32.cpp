// The copy is a temporary file that Windows deletes when its last handle closes: this one,
// held until the picture is done. The decoder opens it again by name, sharing deletion, as a
// file opened for deletion on close may only be opened.

#include "tools/edges/standard_input.h"

#include <vector>

#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"

namespace {

// Bytes moved from standard input per read.
constexpr DWORD kCopyBytes = 1 << 20;

bool WriteAll(HANDLE file, const unsigned char* bytes, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes, size, &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

}  // namespace

StandardInputFile::StandardInputFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // GetTempFileNameW makes the empty file under a name of its own.
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"cte", 0, name) == 0) {
        m_strReason = "cannot make a temporary file: " + SystemMessage(GetLastError());
        return;
    }
    const HANDLE file = CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_strReason = "cannot open a temporary file: " + SystemMessage(GetLastError());
        DeleteFileW(name);
        return;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::vector<unsigned char> chunk(kCopyBytes);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, chunk.data(), kCopyBytes, &got, nullptr)) {
            // A pipe whose writer has closed it ends with this error rather than with 0 bytes.
            if (GetLastError() == ERROR_BROKEN_PIPE) {
                got = 0;
            } else {
                m_strReason = SystemMessage(GetLastError());
                return;
            }
        }
        if (got == 0) {
            m_path = name;
            return;
        }
        if (!WriteAll(file, chunk.data(), got)) {
            m_strReason = "cannot keep it in a temporary file: " + SystemMessage(GetLastError());
            return;
        }
    }
}

StandardInputFile::~StandardInputFile() {
    if (m_handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    }
}
