/*
 * Drives WIC's PNG encoder into a memory stream and copies the result out. Each step runs only
 * while result still holds success, so the first failure skips the rest and reaches the one
 * WicFailed call after them. The output vector is not touched before the encoding has succeeded.
 */
#include "platform/win32/png_encoder.h"

#include "platform/win32/wic.h"

bool EncodeBgrAsPng(std::int32_t width, std::int32_t height, const std::uint8_t* topRow,
                    std::ptrdiff_t stride, std::vector<std::uint8_t>& png, std::string& reason) {
    ComPtr<IWICImagingFactory> factory;
    if (!CreateWicFactory(factory, reason)) {
        return false;
    }
    // A stream in memory that grows as the encoder writes.
    ComPtr<IStream> stream;
    // TRUE makes the stream own its memory and free it on release, so the bytes must be copied
    // while stream is alive.
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    ComPtr<IWICBitmapEncoder> encoder;
    if (SUCCEEDED(result)) {
        result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    }
    if (SUCCEEDED(result)) {
        result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
    }
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (SUCCEEDED(result)) {
        result = encoder->CreateNewFrame(&frame, &options);
    }
    if (SUCCEEDED(result)) {
        result = frame->Initialize(options.Get());
    }
    if (SUCCEEDED(result)) {
        result = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
    }
    // SetPixelFormat writes back the format the encoder will really use, hence the comparison
    // after it.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(result)) {
        result = frame->SetPixelFormat(&format);
    }
    if (SUCCEEDED(result) && format != GUID_WICPixelFormat24bppBGR) {
        result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;  // the encoder offered another format
    }
    // One row at a time: the rows may lie bottom row first, at a negative stride.
    const UINT rowBytes = static_cast<UINT>(width) * 3;
    // With width 5 and stride -16, a row has 15 bytes of pixels and row 2 starts at topRow - 32.
    for (std::int32_t y = 0; y < height && SUCCEEDED(result); ++y) {
        result = frame->WritePixels(1, rowBytes, rowBytes, const_cast<BYTE*>(topRow + y * stride));
    }
    if (SUCCEEDED(result)) {
        result = frame->Commit();
    }
    // The frame has to be committed before its encoder.
    if (SUCCEEDED(result)) {
        result = encoder->Commit();
    }
    // A seek by zero reports the current position, taken as the length because the memory block
    // itself may be larger than what was written.
    ULARGE_INTEGER size{};
    if (SUCCEEDED(result)) {
        result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size);
    }
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result)) {
        result = GetHGlobalFromStream(stream.Get(), &memory);
    }
    if (FAILED(result)) {
        return WicFailed(reason, "the picture cannot be encoded as PNG", result);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    if (bytes == nullptr) {
        return WicFailed(reason, "the encoded picture cannot be read", E_OUTOFMEMORY);
    }
    png.assign(bytes, bytes + size.QuadPart);
    GlobalUnlock(memory);
    return true;
}
