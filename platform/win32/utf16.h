// Text is UTF-8 inside the program and UTF-16 at the Windows API.
#pragma once

#include <string>
#include <string_view>

// The UTF-16 form of UTF-8 text; invalid sequences become U+FFFD.
std::wstring Utf16(std::string_view utf8);

// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string Utf8(std::wstring_view utf16);
