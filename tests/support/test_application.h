// What a program needs before it opens its first window: Qt's application object on the Qt
// backend, nothing on Win32. One for the whole program, made before any dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TestApplication {
public:
    TestApplication(int& argc, char** argv);
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    // Closes every window of the program still shown, as after a test nothing should be;
    // their captions.
    static std::vector<std::string> CloseWindowsLeftOpen();

private:
    // The backend's own object, if it needs one.
    struct Backend;
    std::unique_ptr<Backend> m_backend;
};
