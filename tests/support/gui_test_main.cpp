// Entry point of the tests that need windows: what the backend needs before them, once for
// the whole run. Listing the tests needs no display, so CTest can discover them anywhere.
// After each test, any window it left open is closed and named, and the run fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "tests/support/test_application.h"

namespace {

class WindowSweep : public testing::EmptyTestEventListener {
public:
    bool LeftSomethingOpen() const { return m_leftOpen; }

private:
    void OnTestEnd(const testing::TestInfo& test) override {
        for (const std::string& caption : TestApplication::CloseWindowsLeftOpen()) {
            std::fprintf(stderr, "%s.%s left a window open: \"%s\"; closed it\n",
                         test.test_suite_name(), test.name(), caption.c_str());
            m_leftOpen = true;
        }
    }

    bool m_leftOpen = false;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<TestApplication> application;
    WindowSweep* sweep = nullptr;
    if (!GTEST_FLAG_GET(list_tests)) {
        application.emplace(argc, argv);
        sweep = new WindowSweep;  // the listeners' list owns it
        testing::UnitTest::GetInstance()->listeners().Append(sweep);
    }
    const int result = RUN_ALL_TESTS();
    return result != 0 || (sweep && sweep->LeftSomethingOpen()) ? 1 : result;
}
