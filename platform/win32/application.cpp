// The Win32 side of the application object: the executable's name, and the entry point that
// reads the UTF-16 command line, starts the common controls and runs the application object.
#include "platform/application.h"

#include <cstdio>
#include <filesystem>

#include <io.h>

#include "platform/win32/command_line_split.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// In UTF-16 units: the longest path the system allows.
constexpr std::size_t kLongestPath = 32768;

// The runtime's mark for a standard stream that a GUI program was started without.
constexpr std::intptr_t kNoConsoleStream = -2;

bool StreamIsOpen(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0) {
        return false;
    }
    const std::intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1 || handle == kNoConsoleStream) {
        return false;
    }
    SetLastError(NO_ERROR);
    return GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN ||
           GetLastError() == NO_ERROR;
}

void ReopenOnConsole(std::FILE* stream, int standardDescriptor) {
#ifndef _UCRT
    // msvcrt marks the streams of a program started without them with descriptor -2, and
    // reopens no stream with a negative one; the universal runtime reopens them as they are.
    stream->_file = standardDescriptor;
#else
    static_cast<void>(standardDescriptor);
#endif
    static_cast<void>(std::freopen("CONOUT$", "w", stream));
}

// A GUI program started from a console has no standard streams of its own: what it prints
// before its window opens (the usage, the version) goes to that console. True when attached.
bool AttachParentConsole() {
    const bool outputOpen = StreamIsOpen(stdout);
    const bool errorOpen = StreamIsOpen(stderr);
    if ((outputOpen && errorOpen) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return false;
    }
    if (!outputOpen) {
        ReopenOnConsole(stdout, 1);
    }
    if (!errorOpen) {
        ReopenOnConsole(stderr, 2);
    }
    return true;
}

// The console goes back to its shell once the window opens, so that Ctrl+C typed there later
// cannot end the program.
void DetachConsole() {
    std::fflush(stdout);
    std::fflush(stderr);
    FreeConsole();
}

}  // namespace

void CWinApp::SetRegistryKey(std::string_view) {}

std::string AfxGetAppName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A name that filled the buffer may have been cut short.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= kLongestPath) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    return Utf8(std::filesystem::path(path).stem().wstring());
}

// argc and argv are in the ANSI code page, which cannot hold every file name: the arguments
// come from the UTF-16 command line instead.
int AfxWinMain(int, char**) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        return 1;
    }
    const bool consoleAttached = AttachParentConsole();
    app->m_arguments = ArgumentsAfterProgramName(GetCommandLineW());
    if (!app->InitApplication()) {
        return app->ExitInstance();
    }
    if (consoleAttached) {
        DetachConsole();
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (!app->InitInstance()) {
        return app->ExitInstance();
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The code given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
