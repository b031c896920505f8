// WIC's encoders, with the profiles embedded byte by byte, and GDI+'s reader.

#include "tests/support/picture_writer.h"

#include <algorithm>
#include <string>

#include "platform/win32/windows_api.h"
#include "tests/imaging/file_bytes.h"
#include "tests/support/icc_profile.h"

// GDI+'s headers need PROPID, which WIN32_LEAN_AND_MEAN keeps out of <windows.h>.
#include <objidl.h>

#include <gdiplus.h>
#include <wincodec.h>
#include <wrl/client.h>

namespace {

using Microsoft::WRL::ComPtr;
using Bytes = std::vector<std::uint8_t>;

// The pixel format WIC is told and the bytes Rows appends for one pixel. Both must match what Rows
// does for the same StoredAs, since Encode works out the stride from bytesPerPixel.
struct Layout {
    WICPixelFormatGUID format;
    UINT bytesPerPixel;
};

// WIC names the channels in memory order, so the BGR and BGRA formats need blue first in Rows.
// kRgb8 leaves the switch for the return at the end, so control never runs off the function.
Layout LayoutOf(StoredAs storedAs) {
    switch (storedAs) {
        case StoredAs::kArgb8:
            return {GUID_WICPixelFormat32bppBGRA, 4};
        case StoredAs::kRgb16:
            return {GUID_WICPixelFormat48bppRGB, 6};
        case StoredAs::kGrey8:
            return {GUID_WICPixelFormat8bppGray, 1};
        case StoredAs::kPalette8:
            return {GUID_WICPixelFormat8bppIndexed, 1};
        case StoredAs::kRgb8:
            break;
    }
    return {GUID_WICPixelFormat24bppBGR, 3};
}

// The picture's rows in the layout, and for a palette its colours in raster order.
Bytes Rows(const ArgbPicture& picture, StoredAs storedAs, std::vector<WICColor>& palette) {
    const Layout layout = LayoutOf(storedAs);
    Bytes rows;
    rows.reserve(picture.pixels.size() * layout.bytesPerPixel);
    for (std::uint32_t argb : picture.pixels) {
        // Each shift brings one channel to the low byte and the narrowing drops the rest:
        // 0x80FF4020 gives a = 0x80, r = 0xFF, g = 0x40, b = 0x20.
        const std::uint8_t a = argb >> 24, r = argb >> 16, g = argb >> 8, b = argb;
        switch (storedAs) {
            case StoredAs::kArgb8:
                rows.insert(rows.end(), {b, g, r, a});
                break;
            case StoredAs::kRgb16:
                // Writing a byte twice scales 8 bits to 16 exactly: 0x40 becomes 0x4040 and 0xFF
                // becomes 0xFFFF, full scale. With equal halves the byte order of a sample does
                // not matter.
                rows.insert(rows.end(), {r, r, g, g, b, b});
                break;
            case StoredAs::kGrey8:
                // Green alone stands for the pixel, so only a picture whose red, green and blue
                // are equal keeps its values.
                rows.push_back(g);
                break;
            case StoredAs::kPalette8: {
                // A colour's index is its place by first appearance: pixels red, blue, red give
                // the rows 0, 1, 0 and a palette of two. The whole ARGB value is compared, so
                // colours that differ only in alpha get separate entries.
                std::size_t index = 0;
                while (index < palette.size() && palette[index] != argb) {
                    ++index;
                }
                if (index == palette.size()) {
                    palette.push_back(argb);
                }
                // The index goes into one byte, so a picture stored this way may have at most 256
                // different colours.
                rows.push_back(std::uint8_t(index));
                break;
            }
            case StoredAs::kRgb8:
                rows.insert(rows.end(), {b, g, r});
                break;
        }
    }
    return rows;
}

// Encodes into a stream in memory and copies the result to file at the very end, so a step that
// fails returns false and leaves file as it was.
bool Encode(const ArgbPicture& picture, const GUID& container, const PictureFileOptions& options,
            Bytes& file) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> properties;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(container, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &properties))) {
        return false;
    }
    // Only the JPEG encoder has a quality; the others refuse the property.
    if (options.quality >= 0 && container == GUID_ContainerFormatJpeg) {
        // The option's 0 to 100 becomes WIC's 0 to 1, so 85 is written as 0.85; a negative quality
        // keeps the encoder's default. The property must be in the bag before frame->Initialize
        // reads it.
        PROPBAG2 name{};
        name.pstrName = const_cast<wchar_t*>(L"ImageQuality");
        VARIANT value{};
        value.vt = VT_R4;
        value.fltVal = float(options.quality) / 100;
        if (FAILED(properties->Write(1, &name, &value))) {
            return false;
        }
    }
    const Layout layout = LayoutOf(options.storedAs);
    std::vector<WICColor> colours;
    Bytes rows = Rows(picture, options.storedAs, colours);
    // SetPixelFormat overwrites its argument with the format the encoder will really use.
    // Comparing that with the layout refuses a substitute, for which the bytes in rows would be
    // laid out wrongly.
    WICPixelFormatGUID format = layout.format;
    if (FAILED(frame->Initialize(properties.Get())) ||
        FAILED(frame->SetSize(UINT(picture.width), UINT(picture.height))) ||
        FAILED(frame->SetPixelFormat(&format)) || format != layout.format) {
        return false;
    }
    // Rows fills colours only for kPalette8. An indexed frame needs its palette before
    // WritePixels.
    if (!colours.empty()) {
        ComPtr<IWICPalette> palette;
        if (FAILED(factory->CreatePalette(&palette)) ||
            FAILED(palette->InitializeCustom(colours.data(), UINT(colours.size()))) ||
            FAILED(frame->SetPalette(palette.Get()))) {
            return false;
        }
    }
    // Rows packs its rows without padding: a picture 5 wide has a stride of 30 bytes as kRgb16 and
    // 15 as kRgb8.
    const UINT stride = UINT(picture.width) * layout.bytesPerPixel;
    ULARGE_INTEGER size{};
    HGLOBAL memory = nullptr;
    // The frame has to be committed before the encoder. The seek by zero moves nothing; it reports
    // the stream's position after writing, which is taken as the file's length.
    if (FAILED(frame->WritePixels(UINT(picture.height), stride, UINT(rows.size()), rows.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()) ||
        FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size)) ||
        FAILED(GetHGlobalFromStream(stream.Get(), &memory))) {
        return false;
    }
    // The memory block can be larger than what was written to it, so size bounds the copy. The
    // stream owns the block and frees it when released, so the bytes are copied while stream is
    // alive.
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    file.assign(bytes, bytes + size.QuadPart);
    GlobalUnlock(memory);
    return true;
}

// GDI+ for the process, started on first use and never shut down.
bool StartGdiPlus() {
    // The static is initialised once, even when threads race to it, and a failed start is
    // remembered as well rather than tried again.
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

}  // namespace

// A format other than png or jpg is encoded as BMP. Asking for a profile in a BMP returns false
// before anything reaches the disk.
bool WritePictureFile(const ArgbPicture& picture, const std::filesystem::path& path,
                      const char* format, const PictureFileOptions& options) {
    const std::string name = format;
    const GUID container = name == "png"   ? GUID_ContainerFormatPng
                           : name == "jpg" ? GUID_ContainerFormatJpeg
                                           : GUID_ContainerFormatBmp;
    // COM stays up on the thread, as the codec keeps it.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Bytes file;
    if (!Encode(picture, container, options, file)) {
        return false;
    }
    if (options.profile != EmbeddedProfile::kNone) {
        const Bytes profile = options.profile == EmbeddedProfile::kLinearSrgb ? LinearSrgbProfile()
                                                                              : AdobeRgbProfile();
        if (name == "png") {
            EmbedProfileInPng(file, profile);
        } else if (name == "jpg") {
            EmbedProfileInJpeg(file, profile);
        } else {
            return false;
        }
    }
    return WriteFileBytes(path, file);
}

// An empty picture reports a failure. LockBits converts whatever the file stores to 32-bit ARGB.
// These handles do not free themselves, so each return after the bitmap exists must dispose of it,
// and unlock it first if it was locked.
ArgbPicture ReadWithIndependentReader(const std::filesystem::path& path) {
    if (!StartGdiPlus()) {
        return {};
    }
    using namespace Gdiplus;
    GpBitmap* bitmap = nullptr;
    if (DllExports::GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Ok) {
        return {};
    }
    UINT width = 0, height = 0;
    DllExports::GdipGetImageWidth(bitmap, &width);
    DllExports::GdipGetImageHeight(bitmap, &height);
    ArgbPicture picture{int(width), int(height)};
    const GpRect all(0, 0, INT(width), INT(height));
    BitmapData data{};
    if (DllExports::GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB,
                                       &data) != Ok) {
        DllExports::GdipDisposeImage(bitmap);
        return {};
    }
    // Stride counts bytes and may differ from width * 4 or be negative, so each row is found from
    // Scan0 in bytes and copied on its own. Read as 32 bits, a pixel is 0xAARRGGBB, the form Rows
    // takes apart.
    for (UINT y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride);
        std::copy_n(row, width, picture.pixels.begin() + std::ptrdiff_t(y) * width);
    }
    DllExports::GdipBitmapUnlockBits(bitmap, &data);
    DllExports::GdipDisposeImage(bitmap);
    return picture;
}
