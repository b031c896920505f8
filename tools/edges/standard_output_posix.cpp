/*
 * Sends a picture to standard output with plain write calls, repeated until every byte is taken,
 * and asks isatty about the output and error streams.
 */
#include "tools/edges/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

bool WriteToStandardOutput(const void* data, std::size_t size, std::string& reason) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        // A signal that interrupts the call before any byte is written only causes another try.
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            reason = std::strerror(errno);
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) != 0;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}
