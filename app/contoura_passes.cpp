// The main dialog's side of the filter passes, the picture loads and the Save command: each
// hands the members it concerns to the subsystem that does the work.

#include "app/contoura_dlg.h"
#include "cpu/cpu_pass.h"
#include "imaging/snapshot.h"
#include "imaging/texture_loading.h"
#include "resources/resource_ids.h"

void CContouraDlg::RunCpuPass() {
    ::RunCpuPass(
        {m_nSourceTexture, m_nImageWidth, m_nImageHeight, m_bCartoonEffect, m_pShader != nullptr},
        m_nResultTexture);
}

bool CContouraDlg::LoadTextureFromFile(const std::filesystem::path& path, GLuint& texture) {
    return ::LoadTextureFromFile(path, texture, m_nImageWidth, m_nImageHeight);
}

bool CContouraDlg::LoadBuiltinTexture(GLuint& texture) {
    return ::LoadBuiltinTexture(texture, m_nImageWidth, m_nImageHeight);
}

void CContouraDlg::OnSave() {
    SaveViewSnapshot(m_bCpuMode == 1, *GetDlgItem(IDC_DISPLAY));
}
