// Dialog templates in the system's binary form (DLGTEMPLATEEX), for dialogs that have no
// template resource of their own in the executable, such as the tests' dialogs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog_template.h"

// The window style a control of this template gets: what its kind means to the button or
// static class, the template's own styles, and WS_CHILD | WS_VISIBLE.
unsigned ControlStyle(const ControlTemplate& control);

// The window style of a dialog: a modal frame with caption and system menu, the dialog font
// given by the template, centred.
unsigned DialogStyle();

// The template in memory as DialogBoxIndirectParamW takes it, aligned for it (the vector's
// storage is aligned to a DWORD).
std::vector<std::uint32_t> BuildDialogResource(const DialogTemplate& dialogTemplate);
