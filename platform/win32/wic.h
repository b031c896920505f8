// The parts of the Windows Imaging Component the codec uses: its factory, the first frame of
// a file held in memory, a frame's colour profile, the decoders' file suffixes, and the
// words for its errors. COM must be up on the calling thread (com_apartment.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

#include <wincodec.h>
#include <wrl/client.h>

template <class Interface>
using ComPtr = Microsoft::WRL::ComPtr<Interface>;

// Sets reason to what failed and WIC's words for result; returns false.
bool WicFailed(std::string& reason, const std::string& what, HRESULT result);

// A new WIC factory; false with the reason.
bool CreateWicFactory(ComPtr<IWICImagingFactory>& factory, std::string& reason);

// The factory and the first frame of the picture file whose bytes are given, which must
// outlive the frame; the decoder is chosen by the bytes, not by a name. False with the reason.
bool OpenFirstFrame(const std::vector<std::uint8_t>& file, ComPtr<IWICImagingFactory>& factory,
                    ComPtr<IWICBitmapFrameDecode>& frame, std::string& reason);

// The ICC profile the frame's file embeds, as WIC hands it over; empty when it has none, or
// only an EXIF colour space, or WIC cannot tell (as Wine's JPEG decoder cannot).
std::vector<std::uint8_t> EmbeddedProfile(IWICImagingFactory* factory,
                                          IWICBitmapFrameDecode* frame);

// The EXIF orientation (1 to 8) the frame's own metadata holds in a TIFF directory, as TIFF
// files keep it; 1 when it has none.
int TiffOrientation(IWICBitmapFrameDecode* frame);

// The file suffixes of every decoder WIC has, lower case, without their dots.
std::vector<std::string> DecoderFileSuffixes();
