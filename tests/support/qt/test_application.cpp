#include "tests/support/test_application.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

struct TestApplication::Backend {
    Backend(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

TestApplication::TestApplication(int& argc, char** argv)
    : m_backend(std::make_unique<Backend>(argc, argv)) {}

TestApplication::~TestApplication() = default;

std::vector<std::string> TestApplication::CloseWindowsLeftOpen() {
    std::vector<std::string> captions;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        captions.push_back(window->windowTitle().isEmpty()
                               ? std::string(window->metaObject()->className())
                               : window->windowTitle().toStdString());
        const QPointer<QWidget> guard(window);
        window->close();
        if (guard && guard->isVisible()) {
            guard->hide();
        }
    }
    QApplication::processEvents();
    return captions;
}
