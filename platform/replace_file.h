// The system's side of writing a file whole or not at all (imaging/file_replacer.h): a new
// file made beside the target, written, flushed to disk, closed, and only then put in the
// target's place in one step, so that readers see the old file or the new one, never a mix.
// Where the system can, the new file has no name until it is complete, so that nothing of it
// stays behind when the process dies. Each failure comes back with the system's own words for
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// How an attempt to make a new file, or to give one a name, ended.
enum class NewFileOutcome { kMade, kNameTaken, kUnsupported, kFailed };

// A file this process has just made and holds open for writing.
class NewFile {
public:
    NewFile() = default;
    // Closes the file if it is still open; a named file stays where it is (on Windows it is
    // gone too, as when the process dies before Close), an unnamed one is gone.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes an empty file at path, open for writing; kNameTaken when something is there already,
    // kFailed with the reason for any other failure.
    NewFileOutcome Make(const std::filesystem::path& path, std::string& reason);
    // Makes an empty file without a name in folder, open for writing (Linux's O_TMPFILE), which
    // the system removes if the process ends before Name; kUnsupported where the system or the
    // folder's file system has no such files, or CONTOURA_NAMED_TEMPORARY_FILES is set in the
    // environment (for tests of the other way), kFailed with the reason.
    NewFileOutcome MakeUnnamed(const std::filesystem::path& folder, std::string& reason);
    // Gives the unnamed file the name path in its folder; kNameTaken when something is there.
    NewFileOutcome Name(const std::filesystem::path& path, std::string& reason);
    // True from a successful MakeUnnamed until Name or Close.
    bool IsUnnamed() const { return IsOpen() && m_bUnnamed; }
    // Gives the file what the system keeps of the existing file at model beyond its bytes (POSIX
    // permissions; Windows' hidden, system and not-indexed attributes).
    bool TakeAttributesOf(const std::filesystem::path& model, std::string& reason);
    // Writes all size bytes; false with the reason when they cannot all be written.
    bool Write(const void* data, std::size_t size, std::string& reason);
    // Returns once every byte written is on the disk; false with the reason.
    bool FlushToDisk(std::string& reason);
    // Closes the file; false with the reason when the system reports a failure it had deferred.
    bool Close(std::string& reason);
    // True from a successful Make until Close.
    bool IsOpen() const { return m_handle != kClosed; }

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t m_handle = kClosed;  // a file descriptor, or a Windows file handle
    bool m_bUnnamed = false;
    bool m_bDeletedWithItsHandle = false;  // Windows: marked for deletion until Close
};

// Puts the closed file at source in the place of target in one step, replacing what is there;
// false with the reason, target and source then as they were.
bool MoveOverTarget(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string& reason);

// Removes the file at path, if it can: what is left of a write that failed. On Windows a file
// still open for writing goes once it is closed.
void RemoveLeftover(const std::filesystem::path& path);

// What a folder is to a new file.
enum class FolderAccess { kTakesNewFiles, kMissing, kNotAFolder, kClosed };

// Whether folder exists, is a folder and this process may create files in it; the system's
// reason for kMissing and kClosed.
FolderAccess CheckFolderAccess(const std::filesystem::path& folder, std::string& reason);
