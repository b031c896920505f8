// What the tool asks of the system before its work: its arguments as UTF-8, how its heap
// treats freed memory, and what a request to stop (Ctrl+C) does.
#pragma once

#include <string>
#include <vector>

// The program's arguments, its name first, in UTF-8: on Windows the system's UTF-16 command
// line, which argv holds only in the ANSI code page, split as Windows splits it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Keeps freed memory in the process, for the next picture's buffers, where the C library can.
void KeepFreedMemory();

// From now on a request to stop the process (SIGINT, SIGTERM, SIGHUP; on Windows the console's
// Ctrl+C, Ctrl+Break and close) first removes the temporary files of the pictures being
// written, keeping those written, then ends the process as that request ends it by default.
// A signal the process was started with ignored stays ignored. Call it before any thread
// starts.
void StopCleanlyOnSignals();
