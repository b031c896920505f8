// What both backends' file dialogs share: the tests' answerer, the default extension given to
// an answered name, and the overwrite question where the system's dialog does not ask it.
#include "platform/file_dialog.h"

#include "platform/framework_constants.h"
#include "platform/message_box.h"

namespace {

FileDialogAnswerer& Answerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

// "*.bmp", ".bmp" and "bmp" all name the extension "bmp".
std::string BareExtension(const std::string& defaultExtension) {
    const std::size_t start = defaultExtension.find_first_not_of("*.");
    return start == std::string::npos ? std::string{} : defaultExtension.substr(start);
}

std::filesystem::path WithDefaultExtension(std::filesystem::path path,
                                           const std::string& defaultExtension) {
    const std::string extension = BareExtension(defaultExtension);
    if (!extension.empty() && !path.has_extension()) {
        // replace_extension puts the dot in front of a bare extension.
        path.replace_extension(std::u8string(extension.begin(), extension.end()));
    }
    return path;
}

bool ConfirmOverwrite(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    const std::u8string name = path.filename().u8string();
    const std::string question =
        std::string(name.begin(), name.end()) + " already exists.\nDo you want to replace it?";
    return AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace

void SetFileDialogAnswerer(FileDialogAnswerer answerer) {
    Answerer() = std::move(answerer);
}

CFileDialog::CFileDialog(bool openFileDialog, std::string defaultExtension, std::string initialName,
                         unsigned flags, std::string filter)
    : m_open(openFileDialog),
      m_defaultExtension(std::move(defaultExtension)),
      m_initialName(std::move(initialName)),
      m_flags(flags),
      m_filter(std::move(filter)) {}

int CFileDialog::DoModal() {
    std::optional<std::filesystem::path> chosen;
    bool overwriteAsked = false;
    if (const FileDialogAnswerer& answerer = Answerer()) {
        // What the system's dialog would have done before answering: complete the name.
        chosen = answerer({m_open, m_defaultExtension, m_initialName, m_flags, m_filter});
        if (chosen) {
            chosen = std::filesystem::absolute(WithDefaultExtension(*chosen, m_defaultExtension));
        }
    } else {
        chosen = ShowSystemDialog(overwriteAsked);
    }
    if (!chosen) {
        return IDCANCEL;
    }
    if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && !overwriteAsked &&
        !ConfirmOverwrite(*chosen)) {
        return IDCANCEL;
    }
    m_path = *chosen;
    return IDOK;
}
