// The About box: the icon, the program's name and version, and a contact line. Its message
// map is empty, so OK, Enter, Escape and closing all end it through the defaults.
#pragma once

#include "platform/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;
};
