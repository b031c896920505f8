// The command line of contoura-edges: its options, their parsing and the usage text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/edges/edge_output.h"

enum class EdgeFilter { kCpu, kGpu };

struct EdgesOptions {
    std::vector<std::filesystem::path> files;  // IN OUT, or with -o every IN
    std::optional<std::filesystem::path> outputFolder;
    std::optional<PictureFormat> format;  // none: from OUT's name, or BMP
    bool cartoon = false;
    EdgeFilter filter = EdgeFilter::kCpu;
    unsigned jobs = 0;    // pictures at a time; 0 for one per core
    bool sync = false;    // each file flushed to disk before it replaces the old one
    bool strict = false;  // a damaged picture is a failure
    std::optional<std::uint64_t> memory;  // bytes the pictures in flight may hold together
    bool help = false;
    bool version = false;
};

// What --help prints, and usage errors after their message.
extern const char* const kEdgesUsage;

// Reads argv into options; false, with the reason in error, for bad usage: an unknown option,
// an option without its value or with a bad one, the wrong number of file names, or -j above
// 1 with --gpu. With --help or --version the file names are not checked.
bool ParseEdgesArguments(int argc, char** argv, EdgesOptions& options, std::string& error);
