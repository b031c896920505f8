#include "platform/application.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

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

void CWinApp::SetRegistryKey(std::string_view key) {
    QCoreApplication::setOrganizationName(QString::fromUtf8(key.data(), qsizetype(key.size())));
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

std::string AfxGetAppName() {
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty()) {
        return {};
    }
    return QFileInfo(path).completeBaseName().toStdString();
}

std::vector<CDialog*>& RunningDialogs() {
    static std::vector<CDialog*> running;
    return running;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        return 1;
    }
    app->m_arguments.assign(argv + std::min(argc, 1), argv + argc);
    // Before Qt starts, so that what needs no window (the usage, the version) needs no display.
    if (!app->InitApplication()) {
        return app->ExitInstance();
    }
    // The command line is the program's own: Qt is given only the program's name, so that it
    // takes no file name for one of its options.
    int qtArgumentCount = std::min(argc, 1);
    QApplication application(qtArgumentCount, argv);
    if (!app->InitInstance()) {
        return app->ExitInstance();
    }
    return application.exec();
}
