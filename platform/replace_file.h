// The system's side of writing a file whole or not at all (imaging/file_replacer.h): a new
// file made beside the target, written, flushed to disk, closed, and only then put in the
// target's place in one step, so that readers see the old file or the new one, never a mix.
// Each failure comes back with the system's own words for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// How an attempt to make a new file ended.
enum class NewFileOutcome { kMade, kNameTaken, kFailed };

// A file this process has just made and holds open for writing.
class NewFile {
public:
    NewFile() = default;
    // Closes the file if it is still open; the file itself stays where it is.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes an empty file at path, open for writing; kNameTaken when something is there already,
    // kFailed with the reason for any other failure.
    NewFileOutcome Make(const std::filesystem::path& path, std::string& reason);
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
};

// Puts the closed file at source in the place of target in one step, replacing what is there;
// false with the reason, target and source then as they were.
bool MoveOverTarget(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string& reason);

// Removes the file at path, if it can: what is left of a write that failed.
void RemoveLeftover(const std::filesystem::path& path);
