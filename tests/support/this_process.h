// What a test asks of its own process: the memory it holds, and its environment.
#pragma once

#include <cstdint>
#include <string>

// Bytes of the process's memory resident in RAM.
std::int64_t ResidentBytes();

// Bytes the heap has handed out and not been given back: all of the C library's on Linux, those
// of operator new on Windows (see this_process_win32.cpp).
std::int64_t HeapBytesInUse();

// Sets the variable in this process's environment, for what reads it from now on.
void SetEnvironmentVariableTo(const std::string& name, const std::string& value);
