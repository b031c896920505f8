// A picture file's bytes, read whole: the decoder looks into its headers and may complete
// them before WIC decodes from memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Reads the whole file at path into bytes; false with the reason when it is missing, a
// folder, unreadable, or longer than mostBytes (no picture within the decoder's limit is).
bool ReadPictureFile(const std::filesystem::path& path, std::int64_t mostBytes,
                     std::vector<std::uint8_t>& bytes, std::string& reason);
