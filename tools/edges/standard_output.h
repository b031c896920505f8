// The tool's standard streams as the system has them: pictures written to standard output
// byte for byte, and whether a stream is a terminal.
#pragma once

#include <cstddef>
#include <string>

// Writes all size bytes to standard output, with no translation of line ends; false with the
// reason when they cannot all be written.
bool WriteToStandardOutput(const void* data, std::size_t size, std::string& reason);

// True when standard output is a terminal, which a picture is never written to.
bool StandardOutputIsTerminal();

// True when standard error is a terminal that takes the escape sequences of the batch's
// progress line.
bool StandardErrorIsTerminal();
