// The pieces the table of hostile files is made of, shared by its part made of bytes and its
// part written by the tests' picture writers (hostile_files_written.cpp). Internal to those
// files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"

using HostileWriter = std::function<std::filesystem::path(const std::filesystem::path& folder)>;

// Colours as 0xAARRGGBB.
inline constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                               kWhite = 0xFFFFFFFF;

// An expected pixel of the colour, with a tolerance per channel.
ExpectedPixel Pixel(int x, int y, std::uint32_t colour, int tolerance = 0);

// Red, green, blue and white quadrants from the top left, clockwise but for the last two: a
// picture whose orientation and every corner can be told at a glance.
std::uint32_t QuadrantColour(int x, int y, int width, int height);

// The centre of each quadrant.
std::vector<ExpectedPixel> QuadrantPixels(int width, int height, int tolerance = 0);

// Adds a case the decoder must refuse.
void AddRefused(std::vector<HostileFile>& table, std::string name, HostileWriter write);

// Adds a case that decodes to a picture of this size with these pixels.
void AddDecoded(std::vector<HostileFile>& table, std::string name, HostileWriter write, int width,
                int height, std::vector<ExpectedPixel> pixels);

// Marks the case added last as one whose picture is damaged.
void MarkDamaged(std::vector<HostileFile>& table);

// The cases whose files the picture writers make (tests/support/picture_writer.h, Qt's
// writer on Linux, WIC's encoders on Windows): JPEG files, and PNG files in pixel formats
// other than 8-bit RGB.
void AddPictureWriterCases(std::vector<HostileFile>& table);
