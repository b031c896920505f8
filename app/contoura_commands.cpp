// The main dialog's commands: each changes one thing (the mode, the option or the picture)
// and then runs the pass of the current mode.

#include "app/about_dlg.h"
#include "app/contoura_dlg.h"
#include "app/icon_position.h"
#include "platform/file_dialog.h"
#include "platform/paint_dc.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* kPictureFilter = "*.bmp;*.jpg;*.png|*.bmp;*.jpg;*.png||";
constexpr const char* kPicturePattern = "*.bmp;*.jpg;*.png";

}  // namespace

void CContouraDlg::OnSysCommand(unsigned commandId, std::intptr_t param) {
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
    const int x = CentredIconOffset(client.Width(), GetSystemMetrics(SM_CXICON));
    const int y = CentredIconOffset(client.Height(), GetSystemMetrics(SM_CYICON));
    dc.DrawIcon(x, y, m_hIcon);
}

HICON CContouraDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CContouraDlg::OnLoadBmp() {
    CFileDialog dialog(true, "", kPicturePattern, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kPictureFilter);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    LoadTextureFromFile(dialog.GetPathName(), m_nSourceTexture);
    RunCurrentPass();
}

void CContouraDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CContouraDlg::OnSelectCpu() {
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
    m_bCartoonEffect = GetDlgItem(IDC_CARTOON)->GetCheck() == BST_CHECKED;
    RunCurrentPass();
}
