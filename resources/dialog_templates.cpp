/*
 * Keeps the layouts of the main dialog and the About box as constant tables and hands each out as
 * a template. Each accessor builds its template on the first call and returns a reference to that
 * same static object from then on.
 */
#include "resources/dialog_templates.h"

#include "platform/framework_constants.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kDialogFontPoints = 8;

// In template order, which is also the tab and grouping order. The group that "CPU" starts
// runs to the end, so it holds "Save" and "CartoonEffect" as well.
constexpr ControlTemplate kMainControls[] = {
    {IDOK, ControlKind::DefPushButton, "Load BMP", 422, 308, 50, 14, WS_TABSTOP},
    {IDC_ABOUT, ControlKind::PushButton, "About", 301, 308, 50, 14, WS_TABSTOP},
    {IDC_DISPLAY, ControlKind::StaticText, "", 7, 7, 465, 297, WS_GROUP},
    {kNoControlId, ControlKind::GroupBox, "Options", 23, 307, 125, 15},
    {IDC_CPU, ControlKind::AutoRadioButton, "CPU", 70, 312, 29, 10, WS_GROUP},
    {IDC_GPU, ControlKind::AutoRadioButton, "GPU", 113, 312, 29, 10},
    {IDC_SAVE, ControlKind::PushButton, "Save", 363, 308, 50, 14, WS_TABSTOP},
    {IDC_CARTOON, ControlKind::AutoCheckBox, "CartoonEffect", 167, 312, 61, 10, WS_TABSTOP},
};

// IDOK is the OK button here but "Load BMP" in the main table, so the id means something only
// together with its dialog.
constexpr ControlTemplate kAboutControls[] = {
    {kNoControlId, ControlKind::StaticIcon, "", 14, 14, 20, 20, 0, IDI_MAIN},
    {kNoControlId, ControlKind::StaticText, "Contoura, Version 1.0", 42, 14, 114, 8,
     WS_GROUP | SS_NOPREFIX},
    {kNoControlId, ControlKind::StaticText, "Contact: contoura@example.org", 42, 26, 114, 8,
     WS_GROUP},
    {IDOK, ControlKind::DefPushButton, "OK", 113, 41, 50, 14, WS_GROUP | WS_TABSTOP},
};

}  // namespace

const DialogTemplate& MainDialogTemplate() {
    // The size leaves 7 units beyond the outermost controls: 7 + 465 + 7 = 479 across and 308 + 14
    // + 7 = 329 down.
    static const DialogTemplate main{IDD_MAIN, "Contoura",        479,
                                     329,      kDialogFontPoints, kMainControls};
    return main;
}

const DialogTemplate& AboutDialogTemplate() {
    // The OK button sets this size, with the same margin: 113 + 50 + 7 = 170 and 41 + 14 + 7 = 62.
    static const DialogTemplate about{IDD_ABOUT, "About Contoura",  170,
                                      62,        kDialogFontPoints, kAboutControls};
    return about;
}
