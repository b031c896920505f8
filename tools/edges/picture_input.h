// The bytes of each input picture, read whole through one open of the file, for the decoders to
// read from memory: a pipe, a FIFO or standard input can be read only once, and a name is
// handed to the system as given (on Linux its bytes, whatever they are), so every input that
// opens at all decodes as a file of the same bytes would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

// A picture file's bytes, held while the picture decodes.
class InputBytes {
public:
    virtual ~InputBytes() = default;
    // All the bytes read, valid while this lives.
    virtual std::span<const std::uint8_t> Bytes() const = 0;
};

// Reads all of the file at path, or of standard input for "-", opening it once. Null, with
// the system's reason ("Is a directory", "Permission denied", ...), when it cannot be opened or
// read, when it is empty, or when it goes on past kPictureFileLimitMegabytes, which no picture
// the decoders take does: then no more than that was read.
std::unique_ptr<InputBytes> ReadInputBytes(const std::filesystem::path& path, std::string& reason);
