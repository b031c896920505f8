/*
 * Finds the windows still visible on the calling thread, destroys them and returns their captions,
 * so that the caller learns what was left open; making and ending the application object does
 * nothing here.
 */
#include "tests/support/test_application.h"

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

// Windows need no object made before them.
struct TestApplication::Backend {};

TestApplication::TestApplication(int&, char**) {}

TestApplication::~TestApplication() = default;

std::vector<std::string> TestApplication::CloseWindowsLeftOpen() {
    // Handles are gathered first and destroyed afterwards, as destroying windows inside the
    // enumeration would change the set being walked.
    std::vector<HWND> shown;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            if (IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    std::vector<std::string> captions;
    for (HWND window : shown) {
        if (!IsWindow(window) || !IsWindowVisible(window)) {
            continue;  // went with its owner
        }
        const int length = GetWindowTextLengthW(window);
        std::wstring caption(static_cast<std::size_t>(length), L'\0');
        GetWindowTextW(window, caption.data(), length + 1);
        captions.push_back(Utf8(caption));
        // No loop runs it any more: it goes at once.
        DestroyWindow(window);
    }
    return captions;
}
