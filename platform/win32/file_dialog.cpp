#include "platform/file_dialog.h"

#include <vector>

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/file_filter.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// In UTF-16 units: room for the longest path the system allows, not only MAX_PATH.
constexpr std::size_t kPathBufferLength = 32768;

FileDialogAnswerer& Answerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

bool ConfirmOverwrite(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    const std::string question =
        Utf8(path.filename().wstring()) + " already exists.\nDo you want to replace it?";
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
    if (const FileDialogAnswerer& answerer = Answerer()) {
        std::optional<std::filesystem::path> chosen =
            answerer({m_open, m_defaultExtension, m_initialName, m_flags, m_filter});
        if (!chosen) {
            return IDCANCEL;
        }
        // What the system's dialog would have done before answering: complete the name, and
        // ask before an existing file is replaced.
        chosen = std::filesystem::absolute(WithDefaultExtension(*chosen, m_defaultExtension));
        if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && !ConfirmOverwrite(*chosen)) {
            return IDCANCEL;
        }
        m_path = *chosen;
        return IDOK;
    }

    std::vector<wchar_t> file(kPathBufferLength, L'\0');
    // A pattern as initial name is what the filter already shows; a real name is proposed.
    const std::wstring initialName = Utf16(m_initialName);
    if (initialName.find_first_of(L"*?") == std::wstring::npos &&
        initialName.size() < file.size()) {
        initialName.copy(file.data(), initialName.size());
    }
    const std::wstring filter = SystemFileFilter(m_filter);
    const std::wstring defaultExtension = SystemDefaultExtension(m_defaultExtension);

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = HandleOf(AfxGetMainWnd());
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    // The process's current folder stays where it was, as on the other desktops; the system
    // asks the overwrite question itself (OFN_OVERWRITEPROMPT among m_flags).
    request.Flags = m_flags | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (m_open) {
        request.Flags |= OFN_FILEMUSTEXIST;
    }
    const BOOL chosen = m_open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen) {
        return IDCANCEL;
    }
    m_path = std::filesystem::path(std::wstring(file.data()));
    return IDOK;
}
