// What the tool asks of the system before its work: its arguments as UTF-8, and how its heap
// treats freed memory.
#pragma once

#include <string>
#include <vector>

// The program's arguments, its name first, in UTF-8: on Windows the system's UTF-16 command
// line, which argv holds only in the ANSI code page, split as Windows splits it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Keeps freed memory in the process, for the next picture's buffers, where the C library can.
void KeepFreedMemory();
