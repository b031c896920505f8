// The program's arguments as Windows splits its command line. Internal to the Win32 backend;
// tests use it.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, split by the system's rules (CommandLineToArgvW:
// quotes group, backslashes escape only quotes), in UTF-8.
std::vector<std::string> ArgumentsAfterProgramName(const wchar_t* commandLine);
