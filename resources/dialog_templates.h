// The templates of the program's two dialogs.
#pragma once

#include "platform/dialog_template.h"

// The main dialog, IDD_MAIN: the view, the options and the command buttons.
const DialogTemplate& MainDialogTemplate();

// The About box, IDD_ABOUT.
const DialogTemplate& AboutDialogTemplate();
