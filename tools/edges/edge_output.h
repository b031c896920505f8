// Where one edge image goes: a file, written beside the target and renamed over it only when
// complete, or standard output ("-"), written as it comes. Also the two formats' writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "imaging/file_replacer.h"

enum class PictureFormat { kBmp, kPng };

// The name that stands for standard input or output.
inline constexpr const char* kStandardStream = "-";

class EdgeOutput {
public:
    // Opens target ("-" for standard output), flushing a file to disk before it replaces
    // the old one only when flush says so.
    EdgeOutput(const std::filesystem::path& target, FileFlush flush);
    ~EdgeOutput();
    EdgeOutput(const EdgeOutput&) = delete;
    EdgeOutput& operator=(const EdgeOutput&) = delete;

    // Appends size bytes; false, and failed for good, when they cannot all be written.
    bool Write(const void* data, std::size_t size);
    // Completes the output (renames a file over its target); false when any step failed.
    bool Commit();
    // What went wrong, for a message.
    const std::string& Reason() const;

private:
    std::unique_ptr<FileReplacer> m_file;  // null for standard output
    bool m_bFailed = false;
    std::string m_strReason;
};

// Writes a BMP file a few rows at a time: the header first, then rows bottom row first.
class BmpRowWriter {
public:
    BmpRowWriter(EdgeOutput& output, std::int32_t width);
    // Writes the header of a picture of width × height pixels; false, with the reason, when
    // the size does not fit the format or the output fails.
    bool WriteHeader(std::int32_t height, std::string& reason);
    // Writes count rows of width × 3 bytes, rowStride bytes apart, each padded with zeros;
    // false once the output has failed.
    bool WriteRows(const std::uint8_t* rows, std::size_t rowStride, std::int32_t count);

private:
    EdgeOutput& m_output;
    std::int32_t m_width;
    std::unique_ptr<std::uint8_t[]> m_chunk;  // padded rows, for widths that need padding
    std::size_t m_chunkRows = 0;
};

// Encodes height rows of width × 3 bytes, rowStride bytes apart and bottom row first, as PNG
// into output; false with the reason.
bool WritePng(EdgeOutput& output, std::int32_t width, std::int32_t height, const std::uint8_t* rows,
              std::size_t rowStride, std::string& reason);
