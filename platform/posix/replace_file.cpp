// The POSIX file calls, which report every failure, fsync's and close's included.

#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool Fail(std::string& reason, int error) {
    reason = std::strerror(error);
    return false;
}

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

NewFile::~NewFile() {
    if (IsOpen()) {
        ::close(Descriptor(m_handle));
    }
}

NewFileOutcome NewFile::Make(const std::filesystem::path& path, std::string& reason) {
    // 0666 less the umask, as any program creating the file would get.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        const int error = errno;
        Fail(reason, error);
        return error == EEXIST ? NewFileOutcome::kNameTaken : NewFileOutcome::kFailed;
    }
    m_handle = descriptor;
    return NewFileOutcome::kMade;
}

bool NewFile::TakeAttributesOf(const std::filesystem::path& model, std::string& reason) {
    struct stat existing {};
    if (::stat(model.c_str(), &existing) != 0) {
        return Fail(reason, errno);
    }
    if (::fchmod(Descriptor(m_handle), existing.st_mode & 07777) != 0) {
        return Fail(reason, errno);
    }
    return true;
}

bool NewFile::Write(const void* data, std::size_t size, std::string& reason) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(Descriptor(m_handle), bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(reason, errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool NewFile::FlushToDisk(std::string& reason) {
    return ::fsync(Descriptor(m_handle)) == 0 || Fail(reason, errno);
}

bool NewFile::Close(std::string& reason) {
    const int descriptor = Descriptor(m_handle);
    m_handle = kClosed;
    return ::close(descriptor) == 0 || Fail(reason, errno);
}

bool MoveOverTarget(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string& reason) {
    return std::rename(source.c_str(), target.c_str()) == 0 || Fail(reason, errno);
}

void RemoveLeftover(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}
