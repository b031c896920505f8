/*
 * Decides from the parsed command line whether the main dialog opens at all. InitApplication keeps
 * the parse result in m_cmdInfo and answers help, version and a usage error on the console; a new
 * or open command lets the start go on. InitInstance then reads the same m_cmdInfo for a start
 * picture and runs the dialog, so it must come after InitApplication. ExitInstance hands back
 * m_nExitCode, which stays 0 unless the parse failed.
 */
#include "app/contoura_app.h"

#include <cstdio>

#include "app/contoura_dlg.h"

namespace {

// The exit code of a command line that could not be parsed, as for most command-line tools.
constexpr int kUsageErrorExitCode = 2;

}  // namespace

const char* const kContouraUsage =
    "Usage: contoura [OPTION]... [FILE]\n"
    "Shows the Sobel edge image of a picture: of FILE when one is given, else of the\n"
    "built-in one. FILE is opened as Load BMP opens it.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "  --             end of the options: a FILE that begins with '-' may follow\n";

bool CContouraApp::InitApplication() {
    ParseCommandLine(m_cmdInfo);
    switch (m_cmdInfo.m_nShellCommand) {
        case CCommandLineInfo::AppHelp:
            std::fputs(kContouraUsage, stdout);
            return false;
        case CCommandLineInfo::AppVersion:
            std::printf("contoura %s\n", CONTOURA_VERSION);
            return false;
        case CCommandLineInfo::AppUsageError:
            std::fprintf(stderr, "contoura: %s\n%s", m_cmdInfo.m_strError.c_str(), kContouraUsage);
            m_nExitCode = kUsageErrorExitCode;
            return false;
        case CCommandLineInfo::FileNew:
        case CCommandLineInfo::FileOpen:
            break;
    }
    return true;
}

bool CContouraApp::InitInstance() {
    CWinApp::InitInstance();
    // Names where settings would live; the program keeps none.
    SetRegistryKey("Local AppWizard-Generated Applications");

    std::optional<std::filesystem::path> startPicture;
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) {
        startPicture = m_cmdInfo.m_strFileName;
    }
    CContouraDlg dialog(startPicture);
    // The dialog lives in this function's frame, so the pointer is cleared before the dialog goes
    // out of scope.
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

int CContouraApp::ExitInstance() {
    return m_nExitCode;
}
