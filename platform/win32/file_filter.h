// The program's file-dialog arguments in the form the system's common dialogs take. Internal
// to the Win32 backend; tests use it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// "label|patterns|...||" as the system's list: label and patterns each ended by a NUL, the
// list by a second NUL; empty when the filter names no type.
std::wstring SystemFileFilter(std::string_view filter);

// The extension a default extension names: "*.bmp", ".bmp" and "bmp" all name "bmp".
std::wstring SystemDefaultExtension(std::string_view defaultExtension);

// The path with the default extension appended when it has none of its own.
std::filesystem::path WithDefaultExtension(std::filesystem::path path,
                                           std::string_view defaultExtension);
