/*
 * Rewrites file filters and default extensions from the program's notation into the form the
 * system's file dialogs take. Both kinds of text are UTF-8 on the way in and UTF-16 on the way
 * out.
 */
#include "platform/win32/file_filter.h"

#include <vector>

#include "platform/win32/utf16.h"

namespace {

// Keeps empty parts, so "a||" gives "a" and two empty ones. The parts point into text, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// "Text|*.txt||" becomes Text, NUL, *.txt, NUL and a final NUL that ends the list. An empty filter
// stays empty, without that NUL.
std::wstring SystemFileFilter(std::string_view filter) {
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::wstring list;
    // Pairs up to the empty label of the closing "||"; a label without patterns names nothing.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        list += Utf16(parts[i]);
        list += L'\0';
        list += Utf16(parts[i + 1]);
        list += L'\0';
    }
    if (!list.empty()) {
        list += L'\0';
    }
    return list;
}

std::wstring SystemDefaultExtension(std::string_view defaultExtension) {
    // "*.txt" and ".txt" both give "txt"; "*.*" has nothing left and gives an empty string.
    const std::size_t start = defaultExtension.find_first_not_of("*.");
    return start == std::string_view::npos ? std::wstring() : Utf16(defaultExtension.substr(start));
}

std::filesystem::path WithDefaultExtension(std::filesystem::path path,
                                           std::string_view defaultExtension) {
    const std::wstring extension = SystemDefaultExtension(defaultExtension);
    // "notes" with "*.txt" becomes "notes.txt", but "v1.2" stays, as ".2" counts as its extension.
    if (!extension.empty() && !path.has_extension()) {
        path += L'.';
        path += extension;
    }
    return path;
}
