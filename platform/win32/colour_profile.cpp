/*
 * Converts blue, green, red pixels to sRGB with a transform that the Windows colour system builds
 * from two profiles, the picture's own and the system's sRGB one. The constructor builds the
 * transform and leaves the handle null whenever a step fails; Convert runs picture rows through it
 * in chunks, and the destructor deletes it. Convert does not test the handle itself, so IsReady
 * must be asked first.
 */
#include "platform/win32/colour_profile.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"

#include <icm.h>

namespace {

// Rows converted per call, through buffers of blue, green, red triplets.
constexpr std::int32_t kRowsPerChunk = 64;

// Where an ICC header names the data's colour space.
constexpr std::size_t kColourSpaceOffset = 16;
// A shorter profile is refused before the colour space is read, so the four bytes at offset 16
// exist when memcmp looks at them.
constexpr std::size_t kIccHeaderBytes = 128;

// LCS_sRGB, which <wingdi.h> spells 'sRGB', a constant -Wmultichar warns about.
constexpr DWORD kSrgbColourSpace = 0x73524742;

// unique_ptr skips the deleter for null, so a profile that failed to open needs no check here.
struct ProfileCloser {
    void operator()(void* profile) const { CloseColorProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

Profile OpenSrgbProfile() {
    wchar_t name[MAX_PATH];
    // The size is in bytes, not characters: 520 for the 260 units of MAX_PATH.
    DWORD bytes = sizeof name;
    if (!GetStandardColorSpaceProfileW(nullptr, kSrgbColourSpace, name, &bytes)) {
        return nullptr;
    }
    PROFILE file{PROFILE_FILENAME, name, static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t))};
    return Profile(OpenColorProfileW(&file, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING));
}

}  // namespace

SrgbConversion::SrgbConversion(const std::vector<std::uint8_t>& profile) {
    if (profile.size() < kIccHeaderBytes ||
        std::memcmp(profile.data() + kColourSpaceOffset, "RGB ", 4) != 0) {
        return;
    }
    // The colour system copies a profile in memory when it opens it.
    PROFILE embedded{PROFILE_MEMBUFFER, const_cast<std::uint8_t*>(profile.data()),
                     static_cast<DWORD>(profile.size())};
    // Both profiles close when the constructor returns; only the transform outlives it.
    const Profile source(
        OpenColorProfileW(&embedded, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING));
    const Profile srgb = OpenSrgbProfile();
    if (!source || !srgb) {
        return;
    }
    HPROFILE both[2] = {source.get(), srgb.get()};
    // One intent serves both profiles, hence the count of 1 below.
    DWORD intent = INTENT_PERCEPTUAL;
    m_transform = CreateMultiProfileTransform(both, 2, &intent, 1, BEST_MODE, INDEX_DONT_CARE);
}

SrgbConversion::~SrgbConversion() {
    if (m_transform != nullptr) {
        DeleteColorTransform(m_transform);
    }
}

bool SrgbConversion::Convert(std::uint8_t* rows, std::int32_t width, std::int32_t height,
                             std::ptrdiff_t stride, int bytesPerPixel, std::string& reason) const {
    // Rows are packed without padding, 15 bytes for a width of 5. The calls below pass this stride
    // explicitly, as a stride of 0 would mean rows padded to a DWORD.
    const std::size_t tripletRow = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> in(tripletRow * kRowsPerChunk), out(in.size());
    for (std::int32_t first = 0; first < height; first += kRowsPerChunk) {
        // The last chunk may be short: a height of 150 gives chunks of 64, 64 and 22 rows.
        const std::int32_t count = std::min(kRowsPerChunk, height - first);
        auto row = [&](std::int32_t k) { return rows + (first + k) * stride; };
        for (std::int32_t k = 0; k < count; ++k) {
            for (std::int32_t x = 0; x < width; ++x) {
                std::memcpy(&in[k * tripletRow + 3 * x], row(k) + x * bytesPerPixel, 3);
            }
        }
        // The colour system's RGB triplets lie blue, green, red in memory, as RGBTRIPLE does.
        if (!TranslateBitmapBits(m_transform, in.data(), BM_RGBTRIPLETS, width, count,
                                 static_cast<DWORD>(tripletRow), out.data(), BM_RGBTRIPLETS,
                                 static_cast<DWORD>(tripletRow), nullptr, 0)) {
            reason = "cannot convert the colours to sRGB: " + SystemMessage(GetLastError());
            return false;
        }
        // Written back only once the whole chunk is converted, so a failure leaves this chunk and
        // the later ones untouched. Three bytes per pixel are copied, which keeps a fourth as it
        // was.
        for (std::int32_t k = 0; k < count; ++k) {
            for (std::int32_t x = 0; x < width; ++x) {
                std::memcpy(row(k) + x * bytesPerPixel, &out[k * tripletRow + 3 * x], 3);
            }
        }
    }
    return true;
}
