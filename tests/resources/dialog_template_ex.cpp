/*
 * Decodes an extended dialog template by reading its fields strictly in the order they are stored,
 * since the strings vary in length and later offsets are known only once the earlier fields are
 * read. A cursor over the bytes does the bounds checks and remembers the first failure, after
 * which its reads yield zeros or empty text. The parser can therefore read the header, the
 * optional font and then the items without testing each field, and looks at the cursor's state
 * before it returns a result.
 */
#include "tests/resources/dialog_template_ex.h"

#include <string_view>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// Reads little-endian fields in order; once a read runs past the end, every later one fails.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }

    std::uint32_t Unsigned(int width) {
        // m_at never passes the end, so the subtraction cannot wrap around, and comparing with
        // what remains avoids an overflow that adding to m_at could bring.
        if (!m_ok || m_bytes.size() - m_at < static_cast<std::size_t>(width)) {
            m_ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        // Goes from the highest byte down, so the bytes 34 12 give 0x1234.
        for (int i = width - 1; i >= 0; --i) {
            value = value << 8 | m_bytes[m_at + i];
        }
        m_at += width;
        return value;
    }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t Dword() { return Unsigned(4); }
    // Coordinates are signed 16-bit values: 0xFFFF has to come out as -1, not 65535.
    int Short() { return static_cast<std::int16_t>(Word()); }

    // A NUL-terminated UTF-16 string.
    std::string Text() {
        std::wstring text;
        // A failed read also returns 0, so a string without its terminator ends the loop at the
        // end of the data, with m_ok false.
        for (std::uint16_t unit = Word(); m_ok && unit != 0; unit = Word()) {
            text.push_back(static_cast<wchar_t>(unit));
        }
        return Utf8(text);
    }

    // 0 for none, 0xFFFF and a number, or a string.
    NameOrOrdinal NameOrNumber() {
        NameOrOrdinal field;
        // Looks at the first two bytes without consuming them, because in the string case they are
        // its first character. With fewer than two bytes left, the string branch runs and marks
        // the reader as failed.
        if (m_ok && m_bytes.size() - m_at >= 2 && m_bytes[m_at] == 0 && m_bytes[m_at + 1] == 0) {
            m_at += 2;
        } else if (m_ok && m_bytes.size() - m_at >= 2 && m_bytes[m_at] == 0xFF &&
                   m_bytes[m_at + 1] == 0xFF) {
            m_at += 2;
            field.ordinal = Word();
        } else {
            field.name = Text();
        }
        return field;
    }

    void AlignToDword() {
        // Counted from the start of the template: position 30 needs 2 bytes, position 32 none.
        const std::size_t padding = (4 - m_at % 4) % 4;
        if (m_bytes.size() - m_at < padding) {
            m_ok = false;
        }
        m_at += m_ok ? padding : 0;
    }
    void Skip(std::size_t count) {
        if (!m_ok || m_bytes.size() - m_at < count) {
            m_ok = false;
            return;
        }
        m_at += count;
    }

private:
    // Not owned; the caller's bytes must outlive the reader.
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

DialogItemEx ReadItem(FieldReader& reader) {
    // Aligning before an item, not after it, means that the last item needs no padding behind it.
    reader.AlignToDword();
    DialogItemEx item;
    item.helpId = reader.Dword();
    item.exStyle = reader.Dword();
    item.style = reader.Dword();
    item.x = reader.Short();
    item.y = reader.Short();
    item.cx = reader.Short();
    item.cy = reader.Short();
    item.id = static_cast<std::int32_t>(reader.Dword());
    item.windowClass = reader.NameOrNumber();
    item.title = reader.NameOrNumber();
    item.creationDataBytes = reader.Word();
    // Only the length of the creation data is kept, but its bytes must be passed over for the next
    // item to be found.
    reader.Skip(item.creationDataBytes);
    return item;
}

}  // namespace

std::optional<DialogTemplateEx> ParseDialogTemplateEx(std::span<const std::uint8_t> bytes) {
    FieldReader reader(bytes);
    // dlgVer 1 and signature 0xFFFF mark the extended form.
    if (reader.Word() != 1 || reader.Word() != 0xFFFF) {
        return std::nullopt;
    }
    DialogTemplateEx dialog;
    dialog.helpId = reader.Dword();
    dialog.exStyle = reader.Dword();
    dialog.style = reader.Dword();
    const int itemCount = reader.Word();
    dialog.x = reader.Short();
    dialog.y = reader.Short();
    dialog.cx = reader.Short();
    dialog.cy = reader.Short();
    dialog.menu = reader.NameOrNumber();
    dialog.windowClass = reader.NameOrNumber();
    dialog.title = reader.Text();
    // Without this style the font fields are absent, and reading them would eat into the first
    // item.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.Word();
        dialog.weight = reader.Word();
        dialog.italic = reader.Unsigned(1) != 0;
        dialog.charset = static_cast<int>(reader.Unsigned(1));
        dialog.typeface = reader.Text();
    }
    // Stops at the first failure, so a large count in a truncated template does not add up to
    // 65535 empty items.
    for (int i = 0; i < itemCount && reader.Ok(); ++i) {
        dialog.items.push_back(ReadItem(reader));
    }
    if (!reader.Ok()) {
        return std::nullopt;
    }
    return dialog;
}
