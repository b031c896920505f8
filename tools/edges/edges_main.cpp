// contoura-edges: the Sobel edge image of a picture file, for scripts and batch work on
// machines without a display. Decodes IN, filters it on the CPU (or with the view's edge
// shader on a windowless GL context) and writes OUT as an uncompressed 24-bit BMP file, or as
// PNG when OUT ends in ".png".

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cpu/sobel_filter.h"
#include "gpu/offscreen_edges.h"
#include "imaging/bgr_buffer.h"
#include "imaging/bmp_writer.h"
#include "imaging/image_file.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 2;

constexpr const char* kUsage =
    "Usage: contoura-edges IN OUT [--cartoon] [--gpu]\n"
    "Writes the Sobel edge image of the picture IN (BMP, JPG, PNG, ...) to OUT, an\n"
    "uncompressed 24-bit BMP file, or a PNG file when OUT ends in .png.\n"
    "\n"
    "  --cartoon  blend the edges half-and-half with the picture instead of drawing\n"
    "             dark edges on white\n"
    "  --gpu      filter with the program's edge shader on an offscreen OpenGL context\n"
    "             instead of the CPU filter\n"
    "  --help     show this text and exit\n"
    "  --         take every argument after it as a file name\n";

enum class EdgeFilter { kCpu, kGpu };

struct EdgesOptions {
    std::filesystem::path input;
    std::filesystem::path output;
    bool cartoon = false;
    EdgeFilter filter = EdgeFilter::kCpu;
    bool help = false;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "contoura-edges: %s\n", message.c_str());
    return kExitFailure;
}

// Reads the arguments into options; false, with the reason in error, for bad usage.
bool ParseArguments(int argc, char** argv, EdgesOptions& options, std::string& error) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--cartoon") {
            options.cartoon = true;
        } else if (argument == "--gpu") {
            options.filter = EdgeFilter::kGpu;
        } else {
            error = "unknown option " + std::string(argument);
            return false;
        }
    }
    if (options.help) {
        return true;
    }
    if (files.size() != 2) {
        error = files.size() < 2 ? "IN and OUT are both needed" : "too many file names";
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

bool EndsInPng(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

int Run(const EdgesOptions& options) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    std::string reason;
    if (!LoadImageFile(options.input, width, height, pixels, &reason)) {
        return Fail("cannot read " + options.input.string() + ": " + reason);
    }
    if (options.filter == EdgeFilter::kCpu) {
        SobelImage(height, options.cartoon ? 1 : 0, width, pixels.data());
    }
    // The shader and both writers take rows of the aligned length.
    if (!RowsArePacked(width)) {
        pixels = AlignRows(pixels, width, height);
    }
    if (options.filter == EdgeFilter::kGpu) {
        std::vector<std::uint8_t> edges;
        if (!RenderEdgesOffscreen(pixels, width, height, options.cartoon, edges, reason)) {
            return Fail("cannot filter on the GPU: " + reason);
        }
        pixels = std::move(edges);
    }
    const bool written = EndsInPng(options.output)
                             ? WritePngFile(options.output, width, height, pixels.data(), &reason)
                             : WriteBmpFile(options.output, width, height, pixels.data(), &reason);
    if (!written) {
        return Fail("cannot write " + options.output.string() + ": " + reason);
    }
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    EdgesOptions options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "contoura-edges: %s\n%s", error.c_str(), kUsage);
        return kExitFailure;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory for " + options.input.string());
    }
}
