#include "tests/support/test_application.h"

#include <QApplication>

#include "platform/qt/desktop_identity.h"

struct TestApplication::Backend {
    Backend(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

TestApplication::TestApplication(int& argc, char** argv) {
    // Before Qt starts, as the program does, so the tests' windows carry the program's class.
    NameProgramToTheDesktop();
    m_backend = std::make_unique<Backend>(argc, argv);
}

TestApplication::~TestApplication() = default;
