// Standard input as a file the decoder can open, for `contoura-edges - OUT`: the decoder opens
// pictures by name and may read them twice, which a pipe does not allow.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class StandardInputFile {
public:
    // Copies all of standard input into an anonymous file in memory; IsOk() tells whether it
    // worked, Reason() why not.
    StandardInputFile();
    // Closes the file, which then goes away.
    ~StandardInputFile();
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;

    // True when the bytes were all copied.
    bool IsOk() const { return !m_path.empty(); }
    // A name that opens the copy afresh, from its first byte, each time.
    const std::filesystem::path& Path() const { return m_path; }
    // What went wrong, for a message; empty while IsOk().
    const std::string& Reason() const { return m_strReason; }

private:
    std::intptr_t m_handle = -1;   // a file descriptor, or a Windows file handle
    std::filesystem::path m_path;  // empty until the copy is complete
    std::string m_strReason;
};
