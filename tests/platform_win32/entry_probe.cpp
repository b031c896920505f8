// A window program of its own for the entry point's tests: its application object prints its
// name and arguments, one a line, and ends as its first argument asks.
#include <cstdio>

#include "platform/application.h"
#include "platform/win32/windows_api.h"

namespace {

// The exit codes that tell which way the program ended.
constexpr int kExitInstanceCode = 3;
constexpr int kQuitCode = 5;

class EntryProbe : public CWinApp {
public:
    bool InitApplication() override {
        std::printf("name: %s\n", AfxGetAppName().c_str());
        for (const std::string& argument : m_arguments) {
            std::printf("argument: %s\n", argument.c_str());
        }
        // Flushed first, so that a pipe shared by both streams takes them in this order.
        std::fflush(stdout);
        std::fputs("error stream\n", stderr);
        // "--window" goes on to the window part: InitInstance and the message loop.
        return !m_arguments.empty() && m_arguments.front() == "--window";
    }

    bool InitInstance() override {
        PostQuitMessage(kQuitCode);
        return true;
    }

    int ExitInstance() override { return kExitInstanceCode; }
};

EntryProbe theProbe;

}  // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
