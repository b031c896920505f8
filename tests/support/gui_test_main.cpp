// Entry point of the tests that need windows: what the backend needs before them, once for
// the whole run. Listing the tests needs no display, so CTest can discover them anywhere.

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/test_application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<TestApplication> application;
    if (!GTEST_FLAG_GET(list_tests)) {
        application.emplace(argc, argv);
    }
    return RUN_ALL_TESTS();
}
