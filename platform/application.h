// The application object: one per program, constructed during static initialisation; the
// framework hands it the command line, runs InitApplication before the windowing system starts
// and InitInstance once it has, and ends the process when either returns false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CCommandLineInfo;
class CDialog;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs once before any window can exist; false ends the process with ExitInstance's code.
    virtual bool InitApplication();

    // Runs once after the windowing system has started; false ends the process without a
    // message loop, with ExitInstance's code.
    virtual bool InitInstance();

    // The process's exit code once an Init function returned false.
    virtual int ExitInstance();

    // Hands each of m_arguments in turn to info.
    void ParseCommandLine(CCommandLineInfo& info) const;

    // Names where settings would be kept; the program stores nothing there.
    void SetRegistryKey(std::string_view key);

    // The window that owns message boxes and dialogs opened without a parent.
    CDialog* m_pMainWnd = nullptr;

    // The command line after the program's name, one argument each, as the system split it.
    std::vector<std::string> m_arguments;
};

// The application object; null when the program has none (as in tests).
CWinApp* AfxGetApp();

// The application's main dialog: the application object's, else the outermost dialog
// running modally.
CDialog* AfxGetMainWnd();

// The executable's file name without its extension: the caption of every message box.
std::string AfxGetAppName();

// Dialogs in their modal runs, outermost first.
std::vector<CDialog*>& RunningDialogs();

// The framework's entry point: starts the windowing system and runs the application object.
int AfxWinMain(int argc, char** argv);
