// The application object: reads the command line, then runs the main dialog modally (on the
// picture it names, if any) and ends the process when it closes.
#pragma once

#include "platform/application.h"
#include "platform/command_line.h"

class CContouraApp : public CWinApp {
public:
    // Parses the command line; prints the usage or the version and returns false when it asks
    // for them or is wrong, so that no window opens.
    bool InitApplication() override;

    // Runs the main dialog; always false, so the process ends once it has closed.
    bool InitInstance() override;

    // 0, or 2 after a command line that could not be parsed.
    int ExitInstance() override;

    CCommandLineInfo m_cmdInfo;

private:
    int m_nExitCode = 0;
};

// What --help prints, and what a wrong command line prints to the error stream.
extern const char* const kContouraUsage;
