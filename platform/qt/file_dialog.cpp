#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/framework_constants.h"
#include "platform/message_box.h"
#include "platform/qt/dialog_window.h"

namespace {

FileDialogAnswerer& Answerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

// "label|a;b||" becomes Qt's "label (a b)".
QStringList QtNameFilters(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

// "*.bmp" or ".bmp" or "bmp" all name the suffix "bmp".
QString Suffix(const std::string& defaultExtension) {
    QString suffix = QString::fromStdString(defaultExtension);
    while (suffix.startsWith('*') || suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    return suffix;
}

std::filesystem::path WithDefaultExtension(std::filesystem::path path,
                                           const std::string& defaultExtension) {
    const QString suffix = Suffix(defaultExtension);
    if (!suffix.isEmpty() && !path.has_extension()) {
        path += '.';
        path += suffix.toStdString();
    }
    return path;
}

bool ConfirmOverwrite(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    const std::string question =
        path.filename().string() + " already exists.\nDo you want to replace it?";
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
    if (const FileDialogAnswerer& answerer = Answerer()) {
        chosen = answerer({m_open, m_defaultExtension, m_initialName, m_flags, m_filter});
        if (chosen) {
            chosen = std::filesystem::absolute(WithDefaultExtension(*chosen, m_defaultExtension));
        }
    } else {
        CDialog* owner = AfxGetMainWnd();
        QFileDialog dialog(owner ? owner->Window() : nullptr);
        dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDefaultSuffix(Suffix(m_defaultExtension));
        // The overwrite question is ours, so that it reads the same everywhere.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = QtNameFilters(m_filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
        }
        // A pattern as initial name is what the filter already shows; a real name is proposed.
        if (!m_initialName.empty() && m_initialName.find('*') == std::string::npos) {
            dialog.selectFile(QString::fromStdString(m_initialName));
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = std::filesystem::path(dialog.selectedFiles().front().toStdString());
        }
    }
    if (!chosen) {
        return IDCANCEL;
    }
    if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && !ConfirmOverwrite(*chosen)) {
        return IDCANCEL;
    }
    m_path = *chosen;
    return IDOK;
}
