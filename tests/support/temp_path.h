// Temporary file names that no other test, running at the same time, can share.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A path in the temporary folder named after the running test, this process and name.
inline std::filesystem::path UniqueTempPath(const std::string& name) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
    for (char& c : owner) {
        if (c == '/') {
            c = '_';
        }
    }
    return std::filesystem::temp_directory_path() /
           ("contoura_" + owner + "_" + std::to_string(getpid()) + "_" + name);
}
