// Picture decoding and PNG encoding over the Windows Imaging Component (WIC), with the
// Windows colour system for embedded profiles.
//
// WIC rather than GDI+: GDI+ decodes through WIC's codecs on Windows 7 and later, and under
// Wine it is written on top of WIC, so it decodes nothing WIC does not; but it hides what the
// decoder needs to give Qt's outcomes on Linux. WIC tells the picture's size before a pixel
// is decoded, so the allocation limit is kept; it decodes into memory this file allocates and
// zeroes, so no leftover memory is ever shown; it hands over the embedded colour profile and
// the pixels in their own format, alpha apart; and its objects work on any thread, where GDI+
// serialises the batch tool's workers. What neither reads under Wine 8.0 (a JPEG's EXIF
// orientation and colour profile) is read from the file's own segments, the same on Windows;
// a TIFF file's orientation comes from WIC's metadata.

#include "platform/image_codec.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/picture_bytes/bmp_completion.h"
#include "platform/picture_bytes/exif_orientation.h"
#include "platform/picture_bytes/jpeg_segments.h"
#include "platform/picture_bytes/picture_size.h"
#include "platform/png_colour_space.h"
#include "platform/png_to_srgb.h"
#include "platform/win32/colour_profile.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/picture_file.h"
#include "platform/win32/png_encoder.h"
#include "platform/win32/wic.h"

namespace {

// Largest picture, in MB, the decoder may hold at 4 bytes a pixel, as Qt's reader holds it on
// Linux: 1024 MB admits 268 megapixels, beyond any camera, and still refuses damaged headers
// that claim absurd sizes.
constexpr std::int64_t kDecodeAllocationLimitMegabytes = 1024;
constexpr std::int64_t kDecodeBytesPerPixel = 4;

// Rows converted from the decoder's own format at a time.
constexpr std::int32_t kBandRows = 256;

class WicDecodedBitmap final : public DecodedBitmap {
public:
    WicDecodedBitmap(BgrPicture picture, PictureDamage damage)
        : m_picture(std::move(picture)), m_damage(damage) {}
    std::int32_t Width() const override { return m_picture.width; }
    std::int32_t Height() const override { return m_picture.height; }
    const std::uint8_t* Scan0() const override { return m_picture.pixels.data(); }
    std::ptrdiff_t Stride() const override { return std::ptrdiff_t{m_picture.width} * 3; }
    PictureDamage Damage() const override { return m_damage; }

private:
    BgrPicture m_picture;
    PictureDamage m_damage;
};

bool WithinLimit(std::int64_t width, std::int64_t height, std::string& reason) {
    if (width <= 0 || height <= 0) {
        reason = "the picture has no pixels";
        return false;
    }
    const std::int64_t limit = kDecodeAllocationLimitMegabytes << 20;
    if (width > limit / height / kDecodeBytesPerPixel) {
        reason = "the picture, " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels, exceeds the decoder's limit of " +
                 std::to_string(kDecodeAllocationLimitMegabytes) + " MB";
        return false;
    }
    return true;
}

// The sample of one channel laid onto white, as Qt flattens: premultiplied with its rounding,
// then the white that shows through, 255 - alpha.
std::uint8_t OverWhite(std::uint32_t sample, std::uint32_t alpha) {
    const std::uint32_t t = sample * alpha;
    return static_cast<std::uint8_t>(((t + (t >> 8) + 0x80) >> 8) + 255 - alpha);
}

// The frame's pixels as packed rows of blue, green, red, alpha laid onto white; the colour
// conversion, when ready, or the PNG file's gamma, when given, applied before the flattening,
// as Qt does.
bool CopyBgr(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, BgrPicture& picture,
             const SrgbConversion& conversion, const PngToSrgb* gamma, std::string& reason) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    WICPixelFormatGUID format{};
    HRESULT result = frame->GetPixelFormat(&format);
    if (SUCCEEDED(result) && format == GUID_WICPixelFormat24bppBGR) {
        result = frame->CopyPixels(nullptr, static_cast<UINT>(rowBytes),
                                   static_cast<UINT>(picture.pixels.size()), picture.pixels.data());
        if (FAILED(result)) {
            return WicFailed(reason, "the picture cannot be decoded", result);
        }
        if (gamma != nullptr) {
            gamma->Convert(picture.pixels.data(), picture.width, picture.height,
                           std::ptrdiff_t(rowBytes), 3, SampleOrder::kBlueGreenRed);
        }
        return !conversion.IsReady() || conversion.Convert(picture.pixels.data(), picture.width,
                                                           picture.height, rowBytes, 3, reason);
    }
    ComPtr<IWICFormatConverter> converter;
    if (SUCCEEDED(result)) {
        result = factory->CreateFormatConverter(&converter);
    }
    if (SUCCEEDED(result)) {
        result = converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                       nullptr, 0, WICBitmapPaletteTypeCustom);
    }
    if (FAILED(result)) {
        return WicFailed(reason, "the picture's pixels cannot be converted", result);
    }
    const std::size_t bandStride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> band(bandStride * kBandRows);
    for (std::int32_t top = 0; top < picture.height; top += kBandRows) {
        const std::int32_t rows = std::min(kBandRows, picture.height - top);
        // Zeroed: what the decoder does not write is transparent, and comes out white.
        std::fill(band.begin(), band.end(), 0);
        const WICRect rect{0, top, picture.width, rows};
        result = converter->CopyPixels(&rect, static_cast<UINT>(bandStride),
                                       static_cast<UINT>(band.size()), band.data());
        if (FAILED(result)) {
            return WicFailed(reason, "the picture cannot be decoded", result);
        }
        if (conversion.IsReady() &&
            !conversion.Convert(band.data(), picture.width, rows, bandStride, 4, reason)) {
            return false;
        }
        if (gamma != nullptr) {
            gamma->Convert(band.data(), picture.width, rows, std::ptrdiff_t(bandStride), 4,
                           SampleOrder::kBlueGreenRed);
        }
        for (std::int32_t k = 0; k < rows; ++k) {
            const std::uint8_t* source = band.data() + k * bandStride;
            std::uint8_t* target = picture.pixels.data() + (top + k) * rowBytes;
            for (std::int32_t x = 0; x < picture.width; ++x, source += 4, target += 3) {
                for (int c = 0; c < 3; ++c) {
                    target[c] = OverWhite(source[c], source[3]);
                }
            }
        }
    }
    return true;
}

// Decodes the file's bytes, which it may complete first.
std::unique_ptr<DecodedBitmap> DecodeFileBytes(std::vector<std::uint8_t> file,
                                               std::string& reason) {
    if (!EnsureComOnThisThread(reason)) {
        return nullptr;
    }
    std::int64_t declaredWidth = 0, declaredHeight = 0;
    if (DeclaredPictureSize(file, declaredWidth, declaredHeight) &&
        !WithinLimit(declaredWidth, declaredHeight, reason)) {
        return nullptr;
    }
    int orientation = 1;
    std::vector<std::uint8_t> profile;
    PictureDamage damage;
    if (IsJpeg(file)) {
        orientation = JpegExifOrientation(file);
        profile = JpegIccProfile(file);
        const std::size_t heldBytes = file.size();
        EndCutShortJpeg(file);
        // Given an end, the decoder fills the blocks the file lacks with grey.
        damage.damaged = file.size() != heldBytes;
        damage.fill = DamageFill::kGrey;
    } else if (IsBmp(file)) {
        damage = BmpDamage(file.data(), file.size(), file.size());
        CompleteBmp(file);
    }

    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (!OpenFirstFrame(file, factory, frame, reason)) {
        return nullptr;
    }
    UINT width = 0, height = 0;
    const HRESULT result = frame->GetSize(&width, &height);
    if (FAILED(result)) {
        WicFailed(reason, "the picture's size cannot be read", result);
        return nullptr;
    }
    if (!WithinLimit(width, height, reason)) {
        return nullptr;
    }
    // A PNG file's tags decide as png_colour_space.h tells, not what WIC makes of them.
    const PngColourSpace png = ReadPngColourSpace(file.data(), file.size());
    if (profile.empty() &&
        (png.kind == PngColourKind::kNotPng || png.kind == PngColourKind::kIccProfile)) {
        profile = EmbeddedProfile(factory.Get(), frame.Get());
    }
    std::optional<PngToSrgb> gamma;
    if (png.kind == PngColourKind::kGamma) {
        gamma.emplace(png);
    }
    if (!IsJpeg(file)) {
        orientation = TiffOrientation(frame.Get());
    }
    const SrgbConversion conversion(profile);
    BgrPicture picture;
    picture.width = static_cast<std::int32_t>(width);
    picture.height = static_cast<std::int32_t>(height);
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    if (!CopyBgr(factory.Get(), frame.Get(), picture, conversion, gamma ? &*gamma : nullptr,
                 reason)) {
        return nullptr;
    }
    return std::make_unique<WicDecodedBitmap>(Oriented(std::move(picture), orientation), damage);
}

}  // namespace

std::unique_ptr<DecodedBitmap> DecodeImageFile(const std::filesystem::path& path,
                                               std::string& reason) {
    std::vector<std::uint8_t> file;
    if (!ReadPictureFile(path, kPictureFileLimitMegabytes << 20, file, reason)) {
        return nullptr;
    }
    return DecodeFileBytes(std::move(file), reason);
}

std::unique_ptr<DecodedBitmap> DecodeImageBytes(std::span<const std::uint8_t> bytes,
                                                std::string& reason, std::vector<std::string>*) {
    // WIC tells nothing on the way: its errors are the reason, and there are no warnings.
    if (bytes.empty()) {
        reason = "the file is empty";
        return nullptr;
    }
    if (bytes.size() > std::size_t(kPictureFileLimitMegabytes) << 20) {
        reason = "the file is larger than any picture the decoder takes";
        return nullptr;
    }
    return DecodeFileBytes({bytes.begin(), bytes.end()}, reason);
}

bool PeekPictureSize(std::span<const std::uint8_t> bytes, std::int64_t& width,
                     std::int64_t& height) {
    // A header lies near a file's start, after its metadata segments of at most 64 KB each:
    // 16 MB holds any real file's, and a header not found there leaves the size unknown.
    const std::vector<std::uint8_t> start(
        bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 16 << 20));
    return DeclaredPictureSize(start, width, height);
}

void StartImageDecoding() {
    std::string ignored;  // a decode says why when COM cannot start
    EnsureComOnThisThread(ignored);
}

std::vector<std::string> DecodableImageSuffixes() {
    std::string ignored;
    std::vector<std::string> suffixes;
    if (EnsureComOnThisThread(ignored)) {
        suffixes = DecoderFileSuffixes();
    }
    std::sort(suffixes.begin(), suffixes.end());
    suffixes.erase(std::unique(suffixes.begin(), suffixes.end()), suffixes.end());
    return suffixes;
}

bool EncodePng(std::int32_t width, std::int32_t height, const std::uint8_t* topRow,
               std::ptrdiff_t stride, std::vector<std::uint8_t>& png, std::string& reason) {
    if (width <= 0 || height <= 0 || topRow == nullptr) {
        reason = "No picture to encode";
        return false;
    }
    return EnsureComOnThisThread(reason) &&
           EncodeBgrAsPng(width, height, topRow, stride, png, reason);
}
