#include "tools/edges/process_setup.h"

#include "imaging/file_replacer.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

// The Windows heap has no setting for it: blocks beyond about 1 MB come from the system and go
// back to it when freed, whatever the program asks.
void KeepFreedMemory() {}

namespace {

// Runs on a thread the system starts for the event; the next handler, the system's, then ends
// the process (with STATUS_CONTROL_C_EXIT for Ctrl+C).
BOOL WINAPI StopOnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            AbandonUnfinishedFiles();
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

void StopCleanlyOnSignals() {
    SetConsoleCtrlHandler(StopOnConsoleEvent, TRUE);
}
