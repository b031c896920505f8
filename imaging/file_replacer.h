// Writing a file whole or not at all: the bytes go to a temporary file beside the target,
// which is renamed over the target only once every write, the flush to disk (unless left to
// the system) and the close have succeeded. On any failure the target stays as it was and the
// temporary file is gone. Where the system can, the temporary file has no name until it is
// complete, so that not even a killed process leaves it behind; a named one is hidden, its
// name short enough for any folder that takes the target's name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/replace_file.h"

// Whether Commit waits for the bytes to reach the disk before the rename, so that the new file
// survives a crash of the system, or leaves the writing back to the system, as most programs
// do: readers see the old file or the new one whole either way.
enum class FileFlush { kToDisk, kBySystem };

class FileReplacer {
public:
    // Creates the temporary file beside target, or beside the file a symbolic link at target
    // leads to, so that the link survives. Fails as FindReplaceTarget does: an empty name, a
    // link loop, a target that is something other than a regular file (a folder, a device), a
    // folder that is missing or takes no new file.
    explicit FileReplacer(const std::filesystem::path& target,
                          FileFlush flush = FileFlush::kToDisk);
    // Removes the temporary file unless Commit succeeded.
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // True while every step so far has succeeded.
    bool IsOk() const { return !m_bFailed; }

    // Appends size bytes; false, and failed for good, when they cannot all be written.
    bool Write(const void* data, std::size_t size);

    // Flushes to disk (as chosen), closes and renames over the target; false when any step
    // fails.
    bool Commit();

    // What went wrong, for a message; empty while IsOk().
    const std::string& Reason() const { return m_strReason; }

private:
    bool Fail(const std::string& what, const std::string& why);
    bool MakeNamed(const std::filesystem::path& folder, std::string& why);
    bool NameUnnamed(std::string& why);
    // Gives take hidden names in folder until one is made or take fails otherwise; the made
    // one becomes the temporary, listed for removal should the process be stopped.
    bool TakeHiddenName(const std::filesystem::path& folder,
                        const std::function<NewFileOutcome(const std::filesystem::path&)>& take);
    bool CommitUnderTheTargetsName(std::string& why);
    void Discard();

    std::filesystem::path m_pathTarget;
    std::filesystem::path m_pathFolder;
    std::filesystem::path m_pathTemporary;
    NewFile m_file;
    FileFlush m_flush = FileFlush::kToDisk;
    bool m_bTargetExisted = false;
    bool m_bFailed = false;
    bool m_bCommitted = false;
    std::string m_strReason;
};

// Removes the temporary files of every FileReplacer not yet committed or discarded, and stops
// every FileReplacer from then on before it makes, renames or removes a file: for a process
// about to end on a signal, whose finished files stay. Never returns to the FileReplacers;
// call it from a thread of its own, not from a signal handler.
void AbandonUnfinishedFiles();
