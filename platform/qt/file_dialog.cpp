#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/framework_constants.h"
#include "platform/message_box.h"
#include "platform/qt/dialog_window.h"

namespace {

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

}  // namespace

std::optional<std::filesystem::path> CFileDialog::ShowSystemDialog(bool& overwriteAsked) const {
    overwriteAsked = false;  // the question is ours, so that it reads the same everywhere
    CDialog* owner = AfxGetMainWnd();
    QFileDialog dialog(owner ? owner->Window() : nullptr);
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Suffix(m_defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtNameFilters(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    // A pattern as initial name is what the filter already shows; a real name is proposed.
    if (!m_initialName.empty() && m_initialName.find('*') == std::string::npos) {
        dialog.selectFile(QString::fromStdString(m_initialName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}
