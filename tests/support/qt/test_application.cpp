#include "tests/support/test_application.h"

#include <QApplication>

struct TestApplication::Backend {
    Backend(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

TestApplication::TestApplication(int& argc, char** argv)
    : m_backend(std::make_unique<Backend>(argc, argv)) {}

TestApplication::~TestApplication() = default;
