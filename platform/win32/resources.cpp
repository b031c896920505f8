#include "platform/resources.h"

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// Resource ids are 16-bit numbers; MAKEINTRESOURCEW would cut a larger one down to another id.
bool IsResourceId(int id) {
    return id > 0 && id <= 0xFFFF;
}

// The resource of this type and id in the program's own module, used in place.
std::optional<std::span<const std::uint8_t>> FindModuleResource(const wchar_t* type, int id) {
    if (type == nullptr || !IsResourceId(id)) {
        return std::nullopt;
    }
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) {
        return std::nullopt;
    }
    // A module's resources stay mapped, and so valid, for as long as the module is loaded.
    const HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found));
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int id) {
    // A name with a NUL would be looked up cut short, as another name.
    if (type.empty() || type.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return FindModuleResource(Utf16(type).c_str(), id);
}

std::optional<std::span<const std::uint8_t>> FindResource(const wchar_t* type, int id) {
    return FindModuleResource(type, id);
}

std::string LoadString(int id) {
    if (id < 0 || id > 0xFFFF) {
        return {};
    }
    // With no buffer the system hands out a pointer to the resource's own text and its length.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                   reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || text == nullptr) {
        return {};
    }
    return Utf8(std::wstring_view(text, static_cast<std::size_t>(length)));
}
