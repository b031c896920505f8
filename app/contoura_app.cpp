#include "app/contoura_app.h"

#include "app/contoura_dlg.h"

bool CContouraApp::InitInstance() {
    CWinApp::InitInstance();
    // Names where settings would live; the program keeps none.
    SetRegistryKey("Local AppWizard-Generated Applications");

    CContouraDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}
