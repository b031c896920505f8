// FileReplacer over the system's file calls (platform/replace_file.h), which report every
// failure, the flush to disk and the close included. Every temporary file that has a name is
// in one list while it has it, so that a process ending on a signal can remove them all: a
// name enters the list under the list's lock together with its file, and leaves it only after
// its file is renamed or removed.

#include "imaging/file_replacer.h"

#include <mutex>
#include <random>
#include <set>

#include "imaging/file_replacer_target.h"

namespace {

// Attempts at a fresh temporary name before giving up.
constexpr int kNameAttempts = 100;

struct NamedTemporaries {
    std::mutex lock;
    std::set<std::filesystem::path> paths;
};

// Never destroyed: a thread that abandoned the files holds the lock until the process ends.
NamedTemporaries& Temporaries() {
    static auto* const temporaries = new NamedTemporaries;
    return *temporaries;
}

// A hidden name of the same length whatever the target's: a folder that takes the target's
// name takes this one.
std::filesystem::path TemporaryName() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, sizeof(kLetters) - 2);
    std::string name = ".contoura-";
    for (int i = 0; i < 8; ++i) {
        name += kLetters[letter(generator)];
    }
    return name;
}

}  // namespace

FileReplacer::FileReplacer(const std::filesystem::path& target, FileFlush flush) : m_flush(flush) {
    ReplaceTarget found;
    if (!FindReplaceTarget(target, found, m_strReason)) {
        m_bFailed = true;
        return;
    }
    m_pathTarget = found.file;
    m_pathFolder = found.folder;
    m_bTargetExisted = found.exists;
    std::string why;
    const NewFileOutcome unnamed = m_file.MakeUnnamed(m_pathFolder, why);
    if (unnamed == NewFileOutcome::kFailed ||
        (unnamed == NewFileOutcome::kUnsupported && !MakeNamed(m_pathFolder, why))) {
        Fail("cannot create a file in " + m_pathFolder.string(), why);
        return;
    }
    // A replaced file keeps its permissions.
    if (found.exists && !m_file.TakeAttributesOf(m_pathTarget, why)) {
        Fail("cannot set the permissions of a new file in " + m_pathFolder.string(), why);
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
        return Fail("cannot write a new file in " + m_pathFolder.string(), why);
    }
    return !m_bFailed;
}

bool FileReplacer::Commit() {
    if (m_bFailed) {
        return false;
    }
    std::string why;
    if (m_flush == FileFlush::kToDisk && !m_file.FlushToDisk(why)) {
        return Fail("cannot flush a new file in " + m_pathFolder.string(), why);
    }
    if (m_file.IsUnnamed() && !m_bTargetExisted && CommitUnderTheTargetsName(why)) {
        return true;
    }
    if (m_bFailed) {
        return false;
    }
    if (m_file.IsUnnamed() && !NameUnnamed(why)) {
        return Fail("cannot name a new file in " + m_pathFolder.string(), why);
    }
    if (!m_file.Close(why)) {
        return Fail("cannot close " + m_pathTemporary.string(), why);
    }
    NamedTemporaries& temporaries = Temporaries();
    const std::lock_guard guard(temporaries.lock);
    if (!MoveOverTarget(m_pathTemporary, m_pathTarget, why)) {
        m_strReason = "cannot replace " + m_pathTarget.string() + ": " + why;
        m_bFailed = true;
        RemoveLeftover(m_pathTemporary);
        temporaries.paths.erase(m_pathTemporary);
        m_pathTemporary.clear();
        return false;
    }
    temporaries.paths.erase(m_pathTemporary);
    m_pathTemporary.clear();
    m_bCommitted = true;
    return true;
}

// A new target gets the complete file's name in one step, with no other name before it. False
// with m_bFailed clear when something has taken the name meanwhile.
bool FileReplacer::CommitUnderTheTargetsName(std::string& why) {
    const NewFileOutcome outcome = m_file.Name(m_pathTarget, why);
    if (outcome == NewFileOutcome::kNameTaken) {
        return false;
    }
    if (outcome != NewFileOutcome::kMade) {
        return Fail("cannot name a new file in " + m_pathFolder.string(), why);
    }
    if (!m_file.Close(why)) {
        RemoveLeftover(m_pathTarget);
        return Fail("cannot close " + m_pathTarget.string(), why);
    }
    m_bCommitted = true;
    return true;
}

bool FileReplacer::MakeNamed(const std::filesystem::path& folder, std::string& why) {
    return TakeHiddenName(
        folder, [&](const std::filesystem::path& path) { return m_file.Make(path, why); });
}

bool FileReplacer::NameUnnamed(std::string& why) {
    return TakeHiddenName(
        m_pathFolder, [&](const std::filesystem::path& path) { return m_file.Name(path, why); });
}

bool FileReplacer::TakeHiddenName(
    const std::filesystem::path& folder,
    const std::function<NewFileOutcome(const std::filesystem::path&)>& take) {
    // Listed under the lock that a stopping signal takes too, so that no named file is ever
    // missing from the list of those to remove.
    NamedTemporaries& temporaries = Temporaries();
    const std::lock_guard guard(temporaries.lock);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path path = folder / TemporaryName();
        const NewFileOutcome outcome = take(path);
        if (outcome == NewFileOutcome::kMade) {
            m_pathTemporary = path;
            temporaries.paths.insert(path);
            return true;
        }
        if (outcome != NewFileOutcome::kNameTaken) {
            return false;
        }
    }
    return false;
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
        NamedTemporaries& temporaries = Temporaries();
        const std::lock_guard guard(temporaries.lock);
        RemoveLeftover(m_pathTemporary);
        temporaries.paths.erase(m_pathTemporary);
        m_pathTemporary.clear();
    }
}

void AbandonUnfinishedFiles() {
    NamedTemporaries& temporaries = Temporaries();
    temporaries.lock.lock();
    for (const std::filesystem::path& path : temporaries.paths) {
        RemoveLeftover(path);
    }
}
