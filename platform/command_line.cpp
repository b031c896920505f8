#include "platform/command_line.h"

void CCommandLineInfo::ParseParam(std::string_view param) {
    if (m_nShellCommand != FileNew && m_nShellCommand != FileOpen) {
        return;
    }
    // A lone "-" names a file, as it does for most tools.
    if (!m_optionsEnded && param.size() > 1 && param.front() == '-') {
        if (param == "--") {
            m_optionsEnded = true;
        } else if (param == "--help" || param == "-h") {
            m_nShellCommand = AppHelp;
        } else if (param == "--version") {
            m_nShellCommand = AppVersion;
        } else {
            m_nShellCommand = AppUsageError;
            m_strError = "unknown option '" + std::string(param) + "'";
        }
        return;
    }
    if (m_nShellCommand == FileOpen) {
        m_nShellCommand = AppUsageError;
        const std::u8string first = m_strFileName.u8string();
        m_strError = "only one FILE can be opened, but '" + std::string(param) + "' follows '" +
                     std::string(first.begin(), first.end()) + "'";
        return;
    }
    m_nShellCommand = FileOpen;
    // The arguments are UTF-8 on every system; a path made from plain chars would read them in
    // the system's code page on Windows.
    m_strFileName = std::filesystem::path(std::u8string(param.begin(), param.end()));
}
