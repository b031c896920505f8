/*
 * Lays out a DLGTEMPLATEEX in memory: the dialog's header with its font, then one item per
 * control. BuildDialogResource writes the fields through TemplateWriter, which gathers 16-bit
 * words and at the end packs them into DWORDs, while ControlStyle and DialogStyle supply the style
 * bits. The format fixes the order and width of the fields, so a write moved, dropped or widened
 * shifts everything after it.
 */
#include "platform/win32/dialog_resource.h"

#include <cstring>
#include <string>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// Window classes of the dialog manager, named by their ordinals.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kStaticClass = 0x0082;

constexpr wchar_t kDialogFont[] = L"MS Shell Dlg";

// Check boxes, radio buttons and group boxes are all of the button class; their style bits tell
// them apart.
std::uint16_t ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::StaticText:
        case ControlKind::StaticIcon:
            return kStaticClass;
        default:
            return kButtonClass;
    }
}

// Appends little-endian words; the template is a sequence of WORDs, DWORD-aligned per item.
class TemplateWriter {
public:
    void Word(std::uint16_t value) { m_bytes.push_back(value); }
    // The low word goes first: 0x12345678 is written as 0x5678, then 0x1234.
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    // Negative coordinates keep their two's complement form: -1 is written as 0xFFFF.
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Text(std::wstring_view text) {
        for (wchar_t c : text) {
            Word(static_cast<std::uint16_t>(c));
        }
        Word(0);
    }
    // The leading 0xFFFF tells the reader that a number follows in place of a NUL-terminated
    // string.
    void Ordinal(std::uint16_t value) {
        Word(0xFFFF);
        Word(value);
    }
    // Counts from the start of the template: after 13 words, 26 bytes, one zero word brings the
    // next item to byte 28.
    void AlignToDword() {
        if (m_bytes.size() % 2 != 0) {
            Word(0);
        }
    }
    // Rounds up to whole DWORDs: 5 words fill 3 of them, the last half staying zero. The copy also
    // gives the template the DWORD alignment that a vector of 16-bit words does not promise.
    std::vector<std::uint32_t> Finish() const {
        std::vector<std::uint32_t> words((m_bytes.size() + 1) / 2, 0);
        std::memcpy(words.data(), m_bytes.data(), m_bytes.size() * sizeof(std::uint16_t));
        return words;
    }

private:
    std::vector<std::uint16_t> m_bytes;
};

}  // namespace

unsigned ControlStyle(const ControlTemplate& control) {
    unsigned style = WS_CHILD | WS_VISIBLE | control.styles;
    switch (control.kind) {
        case ControlKind::PushButton:
            style |= BS_PUSHBUTTON;
            break;
        case ControlKind::DefPushButton:
            style |= BS_DEFPUSHBUTTON;
            break;
        case ControlKind::StaticText:
            style |= SS_LEFT;
            break;
        case ControlKind::StaticIcon:
            style |= SS_ICON;
            break;
        case ControlKind::GroupBox:
            style |= BS_GROUPBOX;
            break;
        case ControlKind::AutoRadioButton:
            style |= BS_AUTORADIOBUTTON;
            break;
        case ControlKind::AutoCheckBox:
            style |= BS_AUTOCHECKBOX;
            break;
    }
    return style;
}

unsigned DialogStyle() {
    // DS_SHELLFONT includes DS_SETFONT, which obliges the template to carry the point size,
    // weight, character set and font name after the caption.
    return DS_MODALFRAME | DS_SHELLFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

std::vector<std::uint32_t> BuildDialogResource(const DialogTemplate& dialogTemplate) {
    TemplateWriter writer;
    writer.Word(1);       // dlgVer
    writer.Word(0xFFFF);  // signature: the extended form
    writer.Dword(0);      // helpID
    writer.Dword(0);      // exStyle
    writer.Dword(DialogStyle());
    // Must equal the number of items the loop below writes, as the dialog manager reads that many.
    writer.Word(static_cast<std::uint16_t>(dialogTemplate.controls.size()));
    writer.Short(0);
    writer.Short(0);
    writer.Short(dialogTemplate.cx);
    writer.Short(dialogTemplate.cy);
    writer.Word(0);  // no menu
    writer.Word(0);  // the dialog class
    writer.Text(Utf16(dialogTemplate.caption));
    writer.Word(static_cast<std::uint16_t>(dialogTemplate.pointSize));
    writer.Word(FW_NORMAL);
    writer.Word(DEFAULT_CHARSET << 8);  // italic 0, then the character set
    writer.Text(kDialogFont);

    for (const ControlTemplate& control : dialogTemplate.controls) {
        // The texts before an item vary in length, so each item has to be aligned anew.
        writer.AlignToDword();
        writer.Dword(0);  // helpID
        writer.Dword(0);  // exStyle
        writer.Dword(ControlStyle(control));
        writer.Short(control.x);
        writer.Short(control.y);
        writer.Short(control.cx);
        writer.Short(control.cy);
        // The extended form holds a control's id in 32 bits, where the older one has 16.
        writer.Dword(static_cast<std::uint32_t>(control.id));
        writer.Ordinal(ClassOf(control.kind));
        if (control.kind == ControlKind::StaticIcon) {
            // An icon control's title is the number of an icon resource, not a text to show.
            writer.Ordinal(static_cast<std::uint16_t>(control.iconId));
        } else {
            writer.Text(Utf16(control.text));
        }
        writer.Word(0);  // no creation data
    }
    return writer.Finish();
}
