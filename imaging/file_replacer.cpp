// FileReplacer over the POSIX file calls, which report every failure, fsync included.

#include "imaging/file_replacer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace {

// Links followed before giving up, as the kernel does (its MAXSYMLINKS).
constexpr int kMaxLinkHops = 40;

// Attempts at a fresh temporary name before giving up.
constexpr int kNameAttempts = 100;

// The file a chain of symbolic links at path finally names, which need not exist yet.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
            return current;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(current, error);
        if (error) {
            return current;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current;
}

std::string RandomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, sizeof(kLetters) - 2);
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kLetters[letter(generator)];
    }
    return suffix;
}

}  // namespace

FileReplacer::FileReplacer(const std::filesystem::path& target, FileFlush flush)
    : m_pathTarget(FollowLinks(target)), m_flush(flush) {
    struct stat existing {};
    const bool exists = ::stat(m_pathTarget.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        m_bFailed = true;
        m_strReason = m_pathTarget.string() + " is not a regular file";
        return;
    }
    const std::filesystem::path folder =
        m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : std::filesystem::path(".");
    // A hidden name: a dot, the target's name, a dot and a random suffix.
    std::string name(1, '.');
    name += m_pathTarget.filename().string();
    name += '.';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        m_pathTemporary = folder / (name + RandomSuffix() + ".tmp");
        // 0666 less the umask for a new file, as any program creating it would get.
        m_nDescriptor =
            ::open(m_pathTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_nDescriptor >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (m_nDescriptor < 0) {
        const int error = errno;
        m_pathTemporary.clear();
        Fail("cannot create a file in " + folder.string(), error);
        return;
    }
    // A replaced file keeps its permissions.
    if (exists && ::fchmod(m_nDescriptor, existing.st_mode & 07777) != 0) {
        Fail("cannot set the permissions of " + m_pathTemporary.string(), errno);
    }
}

FileReplacer::~FileReplacer() {
    if (!m_bCommitted) {
        Discard();
    }
}

bool FileReplacer::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (!m_bFailed && size > 0) {
        const ssize_t written = ::write(m_nDescriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail("cannot write " + m_pathTemporary.string(), errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return !m_bFailed;
}

bool FileReplacer::Commit() {
    if (m_bFailed) {
        return false;
    }
    if (m_flush == FileFlush::kToDisk && ::fsync(m_nDescriptor) != 0) {
        return Fail("cannot flush " + m_pathTemporary.string(), errno);
    }
    const int descriptor = m_nDescriptor;
    m_nDescriptor = -1;
    if (::close(descriptor) != 0) {
        return Fail("cannot close " + m_pathTemporary.string(), errno);
    }
    if (::rename(m_pathTemporary.c_str(), m_pathTarget.c_str()) != 0) {
        return Fail("cannot replace " + m_pathTarget.string(), errno);
    }
    m_bCommitted = true;
    return true;
}

bool FileReplacer::Fail(const std::string& what, int error) {
    if (!m_bFailed) {
        m_bFailed = true;
        m_strReason = what + ": " + std::strerror(error);
    }
    Discard();
    return false;
}

void FileReplacer::Discard() {
    if (m_nDescriptor >= 0) {
        ::close(m_nDescriptor);
        m_nDescriptor = -1;
    }
    if (!m_pathTemporary.empty()) {
        ::unlink(m_pathTemporary.c_str());
        m_pathTemporary.clear();
    }
}
