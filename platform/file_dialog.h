// Open and Save As dialogs, owned by the main dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CFileDialog {
public:
    // filter: pairs of label and pattern separated by '|', ended by "||"; patterns are
    // separated by ';'. defaultExtension completes a typed name that has none.
    CFileDialog(bool openFileDialog, std::string defaultExtension, std::string initialName,
                unsigned flags, std::string filter);

    // IDOK when the user chose a file, IDCANCEL otherwise. With OFN_OVERWRITEPROMPT a Save
    // As dialog asks before an existing file is chosen.
    int DoModal();

    // The full path of the chosen file.
    std::filesystem::path GetPathName() const { return m_path; }

private:
    // The window system's own dialog: the chosen file, or nothing when cancelled.
    // overwriteAsked says whether it asked the overwrite question itself.
    std::optional<std::filesystem::path> ShowSystemDialog(bool& overwriteAsked) const;

    bool m_open;
    std::string m_defaultExtension;
    std::string m_initialName;
    unsigned m_flags;
    std::string m_filter;
    std::filesystem::path m_path;
};

// What a file dialog was asked, as tests see it.
struct FileDialogRequest {
    bool open;
    std::string defaultExtension;
    std::string initialName;
    unsigned flags;
    std::string filter;
};

// For tests: while an answerer is installed no file dialog appears; it is handed each request
// and returns the chosen path, or nothing for a cancelled dialog. The overwrite question is
// still asked, as a message box. An empty function restores the real dialogs.
using FileDialogAnswerer =
    std::function<std::optional<std::filesystem::path>(const FileDialogRequest&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);
