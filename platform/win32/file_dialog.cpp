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

}  // namespace

std::optional<std::filesystem::path> CFileDialog::ShowSystemDialog(bool& overwriteAsked) const {
    overwriteAsked = true;  // the system asks, OFN_OVERWRITEPROMPT being among m_flags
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
    // The process's current folder stays where it was, as on the other desktops.
    request.Flags = m_flags | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (m_open) {
        request.Flags |= OFN_FILEMUSTEXIST;
    }
    const BOOL chosen = m_open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen) {
        return std::nullopt;
    }
    return std::filesystem::path(std::wstring(file.data()));
}
