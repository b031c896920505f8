#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

struct TestApplication::Backend {
    Backend(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

TestApplication::TestApplication(int& argc, char** argv)
    : m_backend(std::make_unique<Backend>(argc, argv)) {}

TestApplication::~TestApplication() {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Qt 6.4's Wayland plugin now and then deadlocks taking its connection down: its event
        // thread waits in wl_display_read_events for a read that never comes while the main
        // thread waits for it to end. The tests have run and reported; the process ends here
        // with GoogleTest's result instead of hanging until the test's time runs out.
        std::fflush(nullptr);
        std::_Exit(testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
    }
}
