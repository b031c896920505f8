#include "platform/application.h"

#include <QApplication>
#include <QFileInfo>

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

bool CWinApp::InitInstance() {
    return true;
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
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) {
        return 1;
    }
    if (!app->InitInstance()) {
        return 0;
    }
    return application.exec();
}
