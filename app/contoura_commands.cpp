// The main dialog's commands: each changes one thing (the mode, the option or the picture)
// and then runs the pass of the current mode.

#include "app/about_dlg.h"
#include "app/contoura_dlg.h"
#include "app/icon_position.h"
#include "platform/file_dialog.h"
#include "platform/image_codec.h"
#include "platform/paint_dc.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* kPicturePattern = "*.bmp;*.jpg;*.png";

// The program's own entry first, then every format the reader decodes.
const std::string& PictureFilter() {
    // Built on the first call and kept. Each entry is a label and a pattern split by '|', and '||'
    // ends the list; the first entry's label is the pattern itself. With the suffixes bmp and png,
    // the loop makes *.bmp;*.png.
    static const std::string filter = [] {
        std::string allPictures;
        for (const std::string& suffix : DecodableImageSuffixes()) {
            allPictures += (allPictures.empty() ? "*." : ";*.") + suffix;
        }
        return std::string(kPicturePattern) + '|' + kPicturePattern + "|All pictures|" +
               allPictures + "||";
    }();
    return filter;
}

}  // namespace

void CContouraDlg::OnSysCommand(unsigned commandId, std::intptr_t param) {
    // Windows keeps the low four bits of a system command for itself, so they are masked off
    // before comparing; other commands go to the default handling with commandId unmasked.
    if ((commandId & SC_COMMAND_MASK) == IDM_ABOUT) {
        OnAbout();
    } else {
        Default({WM_SYSCOMMAND, 0, commandId, param});
    }
}

void CContouraDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(*this);
    SendMessage({WM_ICONERASEBKGND});
    const Rect client = GetClientRect();
    // A client area 100 wide and an icon 32 wide give (100 - 32 + 1) / 2 = 34.
    const int x = CentredIconOffset(client.Width(), GetSystemMetrics(SM_CXICON));
    const int y = CentredIconOffset(client.Height(), GetSystemMetrics(SM_CYICON));
    dc.DrawIcon(x, y, m_hIcon);
}

HICON CContouraDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CContouraDlg::OnLoadBmp() {
    CFileDialog dialog(true, "", kPicturePattern, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       PictureFilter());
    if (dialog.DoModal() != IDOK) {
        return;
    }
    OpenPicture(dialog.GetPathName());
}

void CContouraDlg::OnDropFiles(HDROP dropInfo) {
    // One picture is shown at a time: of several files, the first.
    if (const auto files = DroppedFilePaths(dropInfo); !files.empty()) {
        OpenPicture(files.front());
    }
}

void CContouraDlg::OpenPicture(const std::filesystem::path& path) {
    // The load's result is not tested, so the pass of the current mode runs after a failed load
    // too.
    LoadTextureFromFile(path, m_nSourceTexture);
    RunCurrentPass();
}

void CContouraDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CContouraDlg::OnSelectCpu() {
    // Clicking the filter already chosen does nothing, so its pass is not run again.
    if (m_bCpuMode == 1) {
        return;
    }
    m_bCpuMode = 1;
    RunCpuPass();
}

void CContouraDlg::OnSelectGpu() {
    if (m_bCpuMode != 1) {
        return;
    }
    m_bCpuMode = 0;
    ActivateGpuPass();
}

void CContouraDlg::OnCartoonEffect() {
    // Read from the box rather than toggled, so the option follows what is shown.
    m_bCartoonEffect = GetDlgItem(IDC_CARTOON)->GetCheck() == BST_CHECKED;
    RunCurrentPass();
}
