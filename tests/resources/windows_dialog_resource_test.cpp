// The dialog template resources of the Windows build against the template data the Qt build
// shows: the same caption, size, font and controls, field by field; the same dialogs the Win32
// backend builds from that data; and windows the system makes from them with every control.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/win32/dialog_resource.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "tests/resources/dialog_template_ex.h"

namespace {

// Each test case pairs a dialog's resource id with the function that returns its template data.
// SetUp parses the resource into m_resource before each test, and the tests hold it against the
// data, against the bytes BuildDialogResource makes from that data, and against the child windows
// the system creates. KindOf serves both the parsed items and the live windows, so a new kind of
// control has to be added there. Controls are matched by position, so resource and data must list
// them in the same order.
constexpr std::uint16_t kButtonClass = 0x0080;
// A dialog template writes a predefined control class as an ordinal in place of a name: 0x0080 is
// Button, 0x0082 is Static.
constexpr std::uint16_t kStaticClass = 0x0082;

struct DialogCase {
    const char* name;
    int id;
    // A function rather than the data itself, so the template is fetched while a test runs and not
    // while the suite is being registered.
    const DialogTemplate& (*data)();
    unsigned extraStyle;  // beyond what every dialog of the backend has
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages.
void PrintTo(const DialogCase& dialog, std::ostream* out) {
    *out << dialog.name << " (" << dialog.id << ")";
}

// The class and style a control of each kind is, in the system's terms.
struct KindOfControl {
    // The ordinal is compared with the parsed resource, the name below with the class of the live
    // window.
    std::uint16_t windowClass;
    const wchar_t* className;
    unsigned style;
};

KindOfControl KindOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return {kButtonClass, L"Button", BS_PUSHBUTTON};
        case ControlKind::DefPushButton:
            return {kButtonClass, L"Button", BS_DEFPUSHBUTTON};
        case ControlKind::StaticText:
            return {kStaticClass, L"Static", SS_LEFT};
        case ControlKind::StaticIcon:
            return {kStaticClass, L"Static", SS_ICON};
        case ControlKind::GroupBox:
            return {kButtonClass, L"Button", BS_GROUPBOX};
        case ControlKind::AutoRadioButton:
            return {kButtonClass, L"Button", BS_AUTORADIOBUTTON};
        case ControlKind::AutoCheckBox:
            return {kButtonClass, L"Button", BS_AUTOCHECKBOX};
    }
    // Reached only for a value outside the listed kinds: class 0 and a null name.
    return {};
}

// Styles in hexadecimal, as the system's headers give them.
std::string Hex(std::uint32_t style) {
    // "0x", eight digits and the terminating NUL take 11 characters. WS_CHILD | WS_VISIBLE, for
    // example, reads 0x50000000.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(style));
    return text;
}

// Empty both when the program has no such dialog and when its bytes do not parse as an extended
// template.
std::optional<DialogTemplateEx> ResourceDialog(int id) {
    const auto bytes = FindResource(RT_DIALOG, id);
    return bytes ? ParseDialogTemplateEx(*bytes) : std::nullopt;
}

class DialogResourceTest : public testing::TestWithParam<DialogCase> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, which is why the tests dereference
    // m_resource without checking it.
    void SetUp() override {
        m_resource = ResourceDialog(GetParam().id);
        ASSERT_TRUE(m_resource.has_value()) << "no extended dialog template " << GetParam().id;
    }

    const DialogTemplate& Data() const { return GetParam().data(); }

    std::optional<DialogTemplateEx> m_resource;
};

TEST_P(DialogResourceTest, HasTheCaptionSizeAndFontOfTheTemplate) {
    const DialogTemplateEx& dialog = *m_resource;
    EXPECT_EQ(dialog.title, Data().caption);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, Data().cx);
    EXPECT_EQ(dialog.cy, Data().cy);
    EXPECT_EQ(dialog.pointSize, Data().pointSize);
    EXPECT_EQ(dialog.typeface, "MS Shell Dlg");
    EXPECT_EQ(dialog.weight, FW_NORMAL);
    EXPECT_FALSE(dialog.italic);
    EXPECT_EQ(dialog.menu, NameOrOrdinal{});
    EXPECT_EQ(dialog.windowClass, NameOrOrdinal{});
}

TEST_P(DialogResourceTest, IsAModalCentredDialogWithCaptionAndSystemMenu) {
    EXPECT_EQ(Hex(m_resource->style), Hex(DialogStyle() | GetParam().extraStyle));
    EXPECT_EQ(m_resource->exStyle, 0u);
}

TEST_P(DialogResourceTest, HoldsEveryControlOfTheTemplateInItsOrder) {
    const auto& controls = Data().controls;
    // Fatal, because the loop indexes the items with the positions of the controls.
    ASSERT_EQ(m_resource->items.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        const DialogItemEx& item = m_resource->items[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + std::string(control.text) + "\"");
        const KindOfControl kind = KindOf(control.kind);
        EXPECT_EQ(item.id, control.id);
        EXPECT_EQ(item.windowClass, (NameOrOrdinal{kind.windowClass, ""}));
        EXPECT_EQ(Hex(item.style), Hex(WS_CHILD | WS_VISIBLE | kind.style | control.styles));
        EXPECT_EQ(item.exStyle, 0u);
        // An icon control carries the icon's resource id as an ordinal title; the other kinds
        // carry their text.
        const NameOrOrdinal title =
            control.kind == ControlKind::StaticIcon
                ? NameOrOrdinal{static_cast<std::uint16_t>(control.iconId), ""}
                : NameOrOrdinal{std::nullopt, std::string(control.text)};
        EXPECT_EQ(item.title, title);
        EXPECT_EQ(item.x, control.x);
        EXPECT_EQ(item.y, control.y);
        EXPECT_EQ(item.cx, control.cx);
        EXPECT_EQ(item.cy, control.cy);
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_EQ(item.creationDataBytes, 0u);
    }
}

// A dialog without a resource of its own is built from the data; it must be the same dialog.
TEST_P(DialogResourceTest, IsTheDialogTheBackendBuildsFromTheTemplate) {
    // The template comes as 32-bit words and the parser takes bytes, so the length is multiplied:
    // 10 words are 40 bytes.
    const std::vector<std::uint32_t> built = BuildDialogResource(Data());
    const auto parsed = ParseDialogTemplateEx(std::span(
        reinterpret_cast<const std::uint8_t*>(built.data()), built.size() * sizeof(built[0])));
    ASSERT_TRUE(parsed.has_value());
    DialogTemplateEx resource = *m_resource;
    // The backend's dialog lacks the extra style, so it is taken out before the two are compared
    // whole. For Main this clears WS_MINIMIZEBOX; for About the mask is ~0 and changes nothing.
    resource.style &= ~GetParam().extraStyle;
    EXPECT_TRUE(resource == *parsed);
}

// TRUE for WM_INITDIALOG lets the system set the initial focus; FALSE leaves the other messages to
// its default handling.
INT_PTR CALLBACK QuietDialogProcedure(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Holds at most 255 characters and the NUL; a longer text is cut and would no longer equal the
// template's.
std::string WindowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Utf8(text);
}

TEST_P(DialogResourceTest, SystemMakesAWindowWithEveryControlFromIt) {
    const HMODULE module = GetModuleHandleW(nullptr);
    // A modeless dialog: the call returns once the controls exist, so the test can inspect them
    // without running a message loop.
    const HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(GetParam().id), nullptr,
                                           QuietDialogProcedure, 0);
    ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
    std::vector<HWND> children;
    // The system creates the controls in template order, and this walk from the first child meets
    // them in that order, so child i belongs to control i.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    const auto& controls = Data().controls;
    ASSERT_EQ(children.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + std::string(control.text) + "\"");
        // Window class names do not depend on case, so the comparison ignores it (TRUE); -1 means
        // the strings end at their NUL.
        EXPECT_EQ(CompareStringOrdinal(ClassName(children[i]).c_str(), -1,
                                       KindOf(control.kind).className, -1, TRUE),
                  CSTR_EQUAL);
        // Controls without an id of their own are left out here; the parsed item's id is compared
        // for those too, in the test of the items.
        if (control.id != kNoControlId) {
            EXPECT_EQ(GetDlgCtrlID(children[i]), control.id);
        }
        if (control.kind == ControlKind::StaticIcon) {
            // The system found the icon in the program's resources by the template's id.
            EXPECT_NE(SendMessageW(children[i], STM_GETICON, 0, 0), 0);
        } else {
            EXPECT_EQ(WindowText(children[i]), control.text);
        }
    }
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramDialogs, DialogResourceTest,
    testing::Values(DialogCase{"About", IDD_ABOUT, AboutDialogTemplate, 0},
                    // The main window can be minimised; the About box cannot.
                    DialogCase{"Main", IDD_MAIN, MainDialogTemplate, WS_MINIMIZEBOX}),
    [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
