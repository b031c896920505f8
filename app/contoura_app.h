// The application object: runs the main dialog modally and ends the process when it closes.
#pragma once

#include "platform/application.h"

class CContouraApp : public CWinApp {
public:
    // Runs the main dialog; always false, so the process ends once it has closed.
    bool InitInstance() override;
};
