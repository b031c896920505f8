// Running contoura-edges from tests, and the pictures they give it and read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/imaging/temporary_folder.h"

using Bytes = std::vector<std::uint8_t>;

struct ToolRun {
    int exitStatus = -1;
    std::string output;  // what it printed on stdout
    std::string errors;  // and on stderr
};

// Runs the tool with arguments, standard input read from the file standardInput (nothing
// when empty), its output streams caught in files of folder that are gone afterwards.
ToolRun RunTool(const TemporaryFolder& folder, const std::vector<std::string>& arguments,
                const std::filesystem::path& standardInput = {});

// Runs the tool with standard error (and input) on a new pseudo-terminal and standard output
// on a file of folder; errors holds what the terminal showed, output what the file got.
ToolRun RunToolOnTerminal(const TemporaryFolder& folder, const std::vector<std::string>& arguments,
                          bool outputOnTerminal = false);

// Writes a picture with edges in every channel, in the format its name ends in (png, jpg).
void WriteFixture(const std::filesystem::path& path, int width, int height, int seed = 0);

// SobelImage of the picture file as LoadImageFile gives it: packed, bottom row first.
Bytes ExpectedEdges(const std::filesystem::path& picture, bool cartoon);

// The pixels of BMP file bytes the tool wrote, packed: checks the header it depends on and
// that every padding byte is zero.
Bytes BmpPixelsOf(const Bytes& file, int width, int height);

// BmpPixelsOf the file at path.
Bytes BmpPixels(const std::filesystem::path& path, int width, int height);

// The pixels of any picture file (PNG, BMP) as LoadImageFile gives them; empty when it does
// not decode or its size is not width × height.
Bytes DecodedPixels(const std::filesystem::path& path, int width, int height);
