// FileReplacer over the system's file calls (platform/replace_file.h), which report every
// failure, the flush to disk and the close included.

#include "imaging/file_replacer.h"

#include <random>
#include <system_error>

namespace {

// Links followed before giving up, as the Linux kernel does (its MAXSYMLINKS).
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
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::status(m_pathTarget, error);
    const bool exists = std::filesystem::exists(existing);
    if (exists && !std::filesystem::is_regular_file(existing)) {
        m_bFailed = true;
        m_strReason = m_pathTarget.string() + " is not a regular file";
        return;
    }
    const std::filesystem::path folder =
        m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : std::filesystem::path(".");
    // A hidden name: a dot, the target's name, a dot and a random suffix.
    std::filesystem::path name = ".";
    name += m_pathTarget.filename();
    name += ".";
    std::string why;
    NewFileOutcome outcome = NewFileOutcome::kFailed;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        m_pathTemporary = folder / name;
        m_pathTemporary += RandomSuffix() + ".tmp";
        outcome = m_file.Make(m_pathTemporary, why);
        if (outcome != NewFileOutcome::kNameTaken) {
            break;
        }
    }
    if (outcome != NewFileOutcome::kMade) {
        m_pathTemporary.clear();
        Fail("cannot create a file in " + folder.string(), why);
        return;
    }
    // A replaced file keeps its permissions.
    if (exists && !m_file.TakeAttributesOf(m_pathTarget, why)) {
        Fail("cannot set the permissions of " + m_pathTemporary.string(), why);
    }
}

FileReplacer::~FileReplacer() {
    if (!m_bCommitted) {
        Discard();
    }
}

bool FileReplacer::Write(const void* data, std::size_t size) {
    std::string why;
    if (!m_bFailed && size > 0 && !m_file.Write(data, size, why)) {
        return Fail("cannot write " + m_pathTemporary.string(), why);
    }
    return !m_bFailed;
}

bool FileReplacer::Commit() {
    if (m_bFailed) {
        return false;
    }
    std::string why;
    if (m_flush == FileFlush::kToDisk && !m_file.FlushToDisk(why)) {
        return Fail("cannot flush " + m_pathTemporary.string(), why);
    }
    if (!m_file.Close(why)) {
        return Fail("cannot close " + m_pathTemporary.string(), why);
    }
    if (!MoveOverTarget(m_pathTemporary, m_pathTarget, why)) {
        return Fail("cannot replace " + m_pathTarget.string(), why);
    }
    m_bCommitted = true;
    return true;
}

bool FileReplacer::Fail(const std::string& what, const std::string& why) {
    if (!m_bFailed) {
        m_bFailed = true;
        m_strReason = what + ": " + why;
    }
    Discard();
    return false;
}

void FileReplacer::Discard() {
    if (m_file.IsOpen()) {
        std::string ignored;
        m_file.Close(ignored);
    }
    if (!m_pathTemporary.empty()) {
        RemoveLeftover(m_pathTemporary);
        m_pathTemporary.clear();
    }
}
