// What every backend's application object shares: the object itself, its command line and
// the dialogs in their modal runs. The entry point and the application's name are the
// backend's (qt/application.cpp, win32/application.cpp).
#include "platform/application.h"

#include "platform/command_line.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp() {
    g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

bool CWinApp::InitApplication() {
    return true;
}

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    for (const std::string& argument : m_arguments) {
        info.ParseParam(argument);
    }
}

CWinApp* AfxGetApp() {
    return g_application;
}

CDialog* AfxGetMainWnd() {
    if (g_application && g_application->m_pMainWnd) {
        return g_application->m_pMainWnd;
    }
    const auto& running = RunningDialogs();
    return running.empty() ? nullptr : running.front();
}

std::vector<CDialog*>& RunningDialogs() {
    static std::vector<CDialog*> running;
    return running;
}
