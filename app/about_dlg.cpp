/*
 * Builds the About box from its dialog template and nothing more.
 */
#include "app/about_dlg.h"

#include "resources/dialog_templates.h"

CAboutDlg::CAboutDlg() : CDialog(AboutDialogTemplate()) {}

CAboutDlg::~CAboutDlg() = default;
