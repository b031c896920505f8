/*
 * Holds the QApplication for as long as the test program's object lives, and clears away windows a
 * test left shown.
 */
#include "tests/support/test_application.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/qt/desktop_identity.h"

struct TestApplication::Backend {
    // Qt keeps the reference to argc, so argc and argv must outlive the application object.
    Backend(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

TestApplication::TestApplication(int& argc, char** argv) {
    // Before Qt starts, as the program does, so the tests' windows carry the program's class.
    NameProgramToTheDesktop();
    m_backend = std::make_unique<Backend>(argc, argv);
}

// Defined here, where Backend is complete, as unique_ptr needs to delete it.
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
        // Closing may delete the window; one that refuses to close is hidden.
        const QPointer<QWidget> guard(window);
        window->close();
        if (guard && guard->isVisible()) {
            guard->hide();
        }
    }
    QApplication::processEvents();
    return captions;
}
