// The copy is a memfd, named through /proc/self/fd: no file on disk to clean up after.

#include "tools/edges/standard_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Bytes moved from standard input per read.
constexpr std::size_t kCopyBytes = 1 << 20;

// One write may take fewer bytes than asked, so this goes on from where it stopped. On false,
// errno is left for the caller's message.
bool WriteAll(int descriptor, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

// A failure after the descriptor is made leaves the loop and closes it below, with m_handle still
// -1, so the destructor does not close it again.
StandardInputFile::StandardInputFile() {
    const int descriptor = ::memfd_create("contoura-edges-input", MFD_CLOEXEC);
    if (descriptor < 0) {
        m_strReason = std::string("cannot make a file in memory: ") + std::strerror(errno);
        return;
    }
    std::vector<unsigned char> chunk(kCopyBytes);
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            m_strReason = std::strerror(errno);
            break;
        }
        // End of input, reached at once when the input is empty, which still counts as success.
        // Descriptor 3 gives "/proc/self/fd/3", a name that works only while the descriptor is
        // open, so m_handle keeps it until destruction.
        if (got == 0) {
            m_handle = descriptor;
            m_path = "/proc/self/fd/" + std::to_string(descriptor);
            return;
        }
        if (!WriteAll(descriptor, chunk.data(), static_cast<std::size_t>(got))) {
            m_strReason = std::string("cannot keep it in memory: ") + std::strerror(errno);
            break;
        }
    }
    ::close(descriptor);
}

StandardInputFile::~StandardInputFile() {
    if (m_handle >= 0) {
        ::close(static_cast<int>(m_handle));
    }
}
