// The POSIX file calls, which report every failure, fsync's and close's included. On Linux the
// new file starts unnamed (O_TMPFILE) and gets its name with linkat once it is complete.

#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Fail(std::string& reason, int error) {
    reason = std::strerror(error);
    return false;
}

NewFileOutcome Outcome(std::string& reason, int error) {
    Fail(reason, error);
    return error == EEXIST ? NewFileOutcome::kNameTaken : NewFileOutcome::kFailed;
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
        return Outcome(reason, errno);
    }
    m_handle = descriptor;
    m_bUnnamed = false;
    return NewFileOutcome::kMade;
}

NewFileOutcome NewFile::MakeUnnamed(const std::filesystem::path& folder, std::string& reason) {
#ifdef O_TMPFILE
    // Name links the descriptor itself (which takes CAP_DAC_READ_SEARCH, as root has it) or
    // its entry in /proc: without either the file could never get a name.
    static const bool kCanBeNamed = ::geteuid() == 0 || ::access("/proc/self/fd", X_OK) == 0;
    if (!kCanBeNamed || std::getenv("CONTOURA_NAMED_TEMPORARY_FILES") != nullptr) {
        return NewFileOutcome::kUnsupported;
    }
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        const int error = errno;
        // A file system without such files says EOPNOTSUPP (ENOSYS from some FUSE servers); a
        // kernel that does not know the flag takes it for O_DIRECTORY and says EISDIR.
        if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS) {
            return NewFileOutcome::kUnsupported;
        }
        Fail(reason, error);
        return NewFileOutcome::kFailed;
    }
    m_handle = descriptor;
    m_bUnnamed = true;
    return NewFileOutcome::kMade;
#else
    (void)folder;
    (void)reason;
    return NewFileOutcome::kUnsupported;
#endif
}

NewFileOutcome NewFile::Name(const std::filesystem::path& path, std::string& reason) {
#ifdef AT_EMPTY_PATH
    // The descriptor itself needs CAP_DAC_READ_SEARCH; its entry in /proc does not.
    if (::linkat(Descriptor(m_handle), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
        m_bUnnamed = false;
        return NewFileOutcome::kMade;
    }
    if (errno == EEXIST) {
        return Outcome(reason, errno);
    }
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", Descriptor(m_handle));
    if (::linkat(AT_FDCWD, procPath, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        m_bUnnamed = false;
        return NewFileOutcome::kMade;
    }
    return Outcome(reason, errno);
#else
    (void)path;
    return Outcome(reason, ENOTSUP);
#endif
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
    m_bUnnamed = false;
    return ::close(descriptor) == 0 || Fail(reason, errno);
}

bool MoveOverTarget(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string& reason) {
    return std::rename(source.c_str(), target.c_str()) == 0 || Fail(reason, errno);
}

void RemoveLeftover(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

FolderAccess CheckFolderAccess(const std::filesystem::path& folder, std::string& reason) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        const int error = errno;
        Fail(reason, error);
        return error == ENOENT || error == ENOTDIR ? FolderAccess::kMissing : FolderAccess::kClosed;
    }
    if (!S_ISDIR(status.st_mode)) {
        return FolderAccess::kNotAFolder;
    }
    // As the process's effective user, who creates the file; a read-only mount says EROFS.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        Fail(reason, errno);
        return FolderAccess::kClosed;
    }
    return FolderAccess::kTakesNewFiles;
}
