// Pictures converted from the colour profile their file embeds to sRGB, as Qt's reader does on
// Linux, by the Windows colour system (mscms; Wine's is Little CMS).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SrgbConversion {
public:
    // Prepares the conversion from an ICC profile of RGB samples. A profile of another colour
    // space, or one the colour system cannot read, leaves it not ready: Qt then shows the
    // samples as they are, and so does the decoder.
    explicit SrgbConversion(const std::vector<std::uint8_t>& profile);
    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    // True when Convert can run.
    bool IsReady() const { return m_transform != nullptr; }

    // Converts height rows of width pixels (blue, green, red, then alpha when bytesPerPixel is
    // 4, which stays as it is) to sRGB in place; false with the reason when the colour system
    // fails part way, the rows then partly converted.
    bool Convert(std::uint8_t* rows, std::int32_t width, std::int32_t height, std::ptrdiff_t stride,
                 int bytesPerPixel, std::string& reason) const;

private:
    void* m_transform = nullptr;  // HTRANSFORM
};
