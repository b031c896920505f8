// The application object: one per program, constructed during static initialisation; the
// framework runs its InitInstance once and ends the process when it returns false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CDialog;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs once after start; false ends the process without a message loop.
    virtual bool InitInstance();

    // Names where settings would be kept; the program stores nothing there.
    void SetRegistryKey(std::string_view key);

    // The window that owns message boxes and dialogs opened without a parent.
    CDialog* m_pMainWnd = nullptr;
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
