// Dialog templates: the description of a dialog and its controls from which the framework
// builds the real window. Positions and sizes are in dialog units.
#pragma once

#include <span>
#include <string_view>

#include "platform/framework_constants.h"  // the control styles WS_TABSTOP, WS_GROUP, SS_NOPREFIX

enum class ControlKind {
    PushButton,
    DefPushButton,  // the button that Enter presses
    StaticText,     // left-aligned text
    StaticIcon,     // an icon resource, named by the control's iconId
    GroupBox,
    AutoRadioButton,  // checks itself and unchecks the other radio buttons of its group
    AutoCheckBox,     // toggles itself
};

inline constexpr int kNoControlId = -1;

struct ControlTemplate {
    int id;  // kNoControlId for controls that send nothing and are never looked up
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;
    unsigned styles = 0;  // WS_TABSTOP, WS_GROUP, SS_NOPREFIX beyond what the kind implies
    int iconId = 0;       // StaticIcon only
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int cx, cy;
    int pointSize;  // of the dialog font, which sets the size of a dialog unit
    std::span<const ControlTemplate> controls;
};

// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Dialog units to pixels, as the desktop maps them for an 8-point dialog font: a horizontal
// unit is a quarter of the font's average character width (6 px at 96 DPI) and a vertical
// unit an eighth of its height (13 px); each edge is rounded on its own.
Rect MapDialogRect(int x, int y, int cx, int cy);
