// The Qt side of the application object: its settings' name, the executable's name, its name
// to the desktop, and the entry point that starts QApplication.
#include "platform/application.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

#include "platform/qt/desktop_identity.h"

void NameProgramToTheDesktop() {
    // The program's name, whatever the file it was started from is called: the menu entry's
    // StartupWMClass says "contoura".
    QCoreApplication::setApplicationName(QStringLiteral("contoura"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CONTOURA_DESKTOP_ID));
}

void CWinApp::SetRegistryKey(std::string_view key) {
    QCoreApplication::setOrganizationName(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

std::string AfxGetAppName() {
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty()) {
        return {};
    }
    return QFileInfo(path).completeBaseName().toStdString();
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
    NameProgramToTheDesktop();
    QApplication application(qtArgumentCount, argv);
    if (!app->InitInstance()) {
        return app->ExitInstance();
    }
    return application.exec();
}
