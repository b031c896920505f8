/*
 * Turns a Windows error code into one line of UTF-8 text, falling back on the number when no text
 * is left.
 */
#include "platform/win32/system_message.h"

#include <cstdio>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

std::string SystemMessage(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8(std::wstring_view(text, length)) : std::string();
    LocalFree(text);
    // The system's texts end in a full stop and a line break: "Access is denied.\r\n" becomes
    // "Access is denied", ready to stand inside a longer message.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) {
        char number[32];
        std::snprintf(number, sizeof number, "error 0x%08lX", code);
        message = number;
    }
    return message;
}
