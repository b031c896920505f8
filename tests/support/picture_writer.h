// Picture files the tests write in the usual formats, and read back, with codecs independent
// of the program's decoder: Qt's image writer and reader on Linux, WIC's encoders and GDI+'s
// reader on Windows. One test source then serves both builds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A picture of 0xAARRGGBB pixels, top row first.
struct ArgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    ArgbPicture() = default;
    ArgbPicture(int w, int h, std::uint32_t fill = 0xFF000000)
        : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void Set(int x, int y, std::uint32_t argb) { pixels[std::size_t(y) * width + x] = argb; }
};

// How a file stores the picture's samples.
enum class StoredAs {
    kRgb8,      // 8 bits for each of red, green, blue; alpha dropped
    kArgb8,     // 8 bits for each of alpha, red, green, blue (PNG only)
    kRgb16,     // 16 bits a sample, each the 8-bit value repeated, so 8 bits read back exact (PNG)
    kGrey8,     // 8 bits of grey, the green of each pixel (PNG only)
    kPalette8,  // 8-bit indices into a palette of the picture's colours in raster order (PNG)
};

// The colour profile a file embeds, and so the colour space its samples are in.
enum class EmbeddedProfile {
    kNone,        // the samples are sRGB
    kLinearSrgb,  // sRGB's primaries with a linear transfer function
    kAdobeRgb,    // Adobe RGB (1998)
};

struct PictureFileOptions {
    StoredAs storedAs = StoredAs::kRgb8;
    int quality = -1;  // JPEG quality 0 to 100; -1 for the writer's default
    EmbeddedProfile profile = EmbeddedProfile::kNone;
};

// Writes the picture as a file of the format ("bmp", "png" or "jpg"); false when the writer
// cannot.
bool WritePictureFile(const ArgbPicture& picture, const std::filesystem::path& path,
                      const char* format, const PictureFileOptions& options = {});

// What the independent reader decodes from the file, as stored (no colour conversion, no
// EXIF turn), transparency kept in the alpha; an empty picture when it cannot read the file.
ArgbPicture ReadWithIndependentReader(const std::filesystem::path& path);
