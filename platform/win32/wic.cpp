/*
 * Wraps the Windows Imaging Component for decoding: OpenFirstFrame makes a factory and a frame,
 * which EmbeddedProfile and TiffOrientation then query. Failures to open end in WicFailed, which
 * fills the caller's reason. The queries report no errors: a profile or orientation that cannot be
 * had comes back as an empty vector or as 1. COM objects are held in ComPtr, so early returns
 * release them.
 */
#include "platform/win32/wic.h"

#include <algorithm>
#include <cwctype>

#include "platform/win32/system_message.h"
#include "platform/win32/utf16.h"

namespace {

// WIC's own errors, which the system's message table does not hold.
struct WicError {
    HRESULT code;
    const char* text;
};

constexpr WicError kWicErrors[] = {
    {WINCODEC_ERR_COMPONENTNOTFOUND, "not a picture format Windows decodes"},
    {WINCODEC_ERR_UNKNOWNIMAGEFORMAT, "not a picture format Windows decodes"},
    {WINCODEC_ERR_BADHEADER, "the picture's header is damaged"},
    {WINCODEC_ERR_BADIMAGE, "the picture is damaged"},
    {WINCODEC_ERR_BADSTREAMDATA, "the picture's data is damaged"},
    {WINCODEC_ERR_STREAMREAD, "the file ends before the picture does"},
    {WINCODEC_ERR_FRAMEMISSING, "the file holds no picture"},
    {WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, "the picture's pixel format is not supported"},
    {WINCODEC_ERR_UNSUPPORTEDOPERATION, "the decoder cannot do this"},
    {E_OUTOFMEMORY, "not enough memory"},
    {E_FAIL, "the decoder failed"},
};

}  // namespace

// Looks for the exact code in kWicErrors first and asks the system only for the others.
// E_OUTOFMEMORY thus gives what, a colon and "not enough memory". It returns false so that callers
// can return its result directly.
bool WicFailed(std::string& reason, const std::string& what, HRESULT result) {
    for (const WicError& error : kWicErrors) {
        if (error.code == result) {
            reason = what + ": " + error.text;
            return false;
        }
    }
    reason = what + ": " + SystemMessage(static_cast<unsigned long>(result));
    return false;
}

bool CreateWicFactory(ComPtr<IWICImagingFactory>& factory, std::string& reason) {
    const HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_PPV_ARGS(&factory));
    return SUCCEEDED(result) ||
           WicFailed(reason, "the Windows Imaging Component is missing", result);
}

bool OpenFirstFrame(const std::vector<std::uint8_t>& file, ComPtr<IWICImagingFactory>& factory,
                    ComPtr<IWICBitmapFrameDecode>& frame, std::string& reason) {
    if (!CreateWicFactory(factory, reason)) {
        return false;
    }
    ComPtr<IWICStream> stream;
    HRESULT result = factory->CreateStream(&stream);
    if (SUCCEEDED(result)) {
        // The stream refers to the vector's memory without copying it, and the frame may read from
        // it later, so file must stay alive and unchanged meanwhile. The const_cast only satisfies
        // the signature; decoding does not write there.
        result = stream->InitializeFromMemory(const_cast<BYTE*>(file.data()),
                                              static_cast<DWORD>(file.size()));
    }
    ComPtr<IWICBitmapDecoder> decoder;
    if (SUCCEEDED(result)) {
        result = factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                  WICDecodeMetadataCacheOnDemand, &decoder);
    }
    if (SUCCEEDED(result)) {
        result = decoder->GetFrame(0, &frame);
    }
    return SUCCEEDED(result) || WicFailed(reason, "the picture cannot be read", result);
}

std::vector<std::uint8_t> EmbeddedProfile(IWICImagingFactory* factory,
                                          IWICBitmapFrameDecode* frame) {
    // The first call asks only for the number of contexts. The second fills objects that must
    // exist already, so one is created for each.
    UINT count = 0;
    if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0) {
        return {};
    }
    std::vector<ComPtr<IWICColorContext>> contexts(count);
    // Plain pointers for the call's array; contexts keeps the ownership and must outlive them.
    std::vector<IWICColorContext*> pointers;
    for (ComPtr<IWICColorContext>& context : contexts) {
        if (FAILED(factory->CreateColorContext(&context))) {
            return {};
        }
        pointers.push_back(context.Get());
    }
    if (FAILED(frame->GetColorContexts(count, pointers.data(), &count))) {
        return {};
    }
    // The first context with a readable ICC profile wins. Those that hold only an EXIF colour
    // space number have another type and are passed over.
    for (IWICColorContext* context : pointers) {
        WICColorContextType type{};
        UINT bytes = 0;
        if (SUCCEEDED(context->GetType(&type)) && type == WICColorContextProfile &&
            SUCCEEDED(context->GetProfileBytes(0, nullptr, &bytes)) && bytes > 0) {
            std::vector<std::uint8_t> profile(bytes);
            if (SUCCEEDED(context->GetProfileBytes(bytes, profile.data(), &bytes))) {
                // The second call reports the bytes really delivered, so the vector is fitted to
                // them.
                profile.resize(bytes);
                return profile;
            }
        }
    }
    return {};
}

int TiffOrientation(IWICBitmapFrameDecode* frame) {
    ComPtr<IWICMetadataQueryReader> metadata;
    if (FAILED(frame->GetMetadataQueryReader(&metadata))) {
        return 1;
    }
    // Initialised first, so that PropVariantClear is valid even when the query fails and leaves
    // the value alone.
    PROPVARIANT value;
    PropVariantInit(&value);
    // Stays 1, the upright position, when the tag is missing, has another type or lies outside 1
    // to 8, such as 0 or 9.
    int orientation = 1;
    // Tag 274 of the first directory: the orientation, a 16-bit number.
    if (SUCCEEDED(metadata->GetMetadataByName(L"/ifd/{ushort=274}", &value)) &&
        value.vt == VT_UI2 && value.uiVal >= 1 && value.uiVal <= 8) {
        orientation = value.uiVal;
    }
    PropVariantClear(&value);
    return orientation;
}

// Without a factory or an enumerator the list is empty and the reason is dropped. A suffix that
// several decoders claim appears once for each of them.
std::vector<std::string> DecoderFileSuffixes() {
    std::vector<std::string> suffixes;
    ComPtr<IWICImagingFactory> factory;
    std::string ignored;
    ComPtr<IEnumUnknown> decoders;
    if (!CreateWicFactory(factory, ignored) ||
        FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault,
                                                  &decoders))) {
        return suffixes;
    }
    ComPtr<IUnknown> component;
    while (decoders->Next(1, &component, nullptr) == S_OK) {
        ComPtr<IWICBitmapDecoderInfo> info;
        // The size asked for first counts the closing NUL, which the resize to wcslen below takes
        // off again.
        UINT length = 0;
        if (SUCCEEDED(component.As(&info)) &&
            SUCCEEDED(info->GetFileExtensions(0, nullptr, &length)) && length > 0) {
            // A list such as ".jpeg,.jpe,.jpg,.jfif,.exif"; Wine's decoders part some with ";".
            std::wstring list(length, L'\0');
            if (SUCCEEDED(info->GetFileExtensions(length, list.data(), &length))) {
                list.resize(wcslen(list.c_str()));
                std::size_t start = 0;
                // For ".jpeg,.jpe", 10 characters long, the first part is 0 to 5 and start becomes
                // 6. No separator follows, so end is 10 and start becomes 11, which ends the loop.
                while (start <= list.size()) {
                    const std::size_t end = std::min(list.find_first_of(L",;", start), list.size());
                    std::wstring suffix = list.substr(start, end - start);
                    // If the part holds nothing but spaces and dots, the search gives npos and the
                    // whole part is erased, then skipped as empty.
                    suffix.erase(0, suffix.find_first_not_of(L" ."));
                    for (wchar_t& letter : suffix) {
                        letter = static_cast<wchar_t>(std::towlower(letter));
                    }
                    if (!suffix.empty()) {
                        suffixes.push_back(Utf8(suffix));
                    }
                    start = end + 1;
                }
            }
        }
        component.Reset();
    }
    return suffixes;
}
