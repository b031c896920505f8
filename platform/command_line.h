// The program's command line: what it asks for once parsed, as the application object reads
// it before any window exists. Options begin with '-'; "--" ends them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,       // no file: start on the built-in picture
        FileOpen,      // start on m_strFileName
        AppHelp,       // --help or -h: print the usage and end
        AppVersion,    // --version: print the version and end
        AppUsageError  // an unknown option or a second file: m_strError says which
    };

    // Takes the next argument after the program's name. Once help, the version or an error
    // has been asked for, later arguments change nothing.
    void ParseParam(std::string_view param);

    ShellCommand m_nShellCommand = FileNew;
    std::filesystem::path m_strFileName;
    std::string m_strError;

private:
    bool m_optionsEnded = false;  // after "--" every argument is a file
};
