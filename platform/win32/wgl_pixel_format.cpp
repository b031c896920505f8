#include "platform/win32/wgl_pixel_format.h"

namespace {

constexpr BYTE kColourBits = 24;
constexpr BYTE kDepthBits = 16;

}  // namespace

int SetViewPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    // Save reads the back buffer after the frame was swapped: a swap by copy keeps it, where
    // the driver offers one (the flag is a hint that ChoosePixelFormat may pass over).
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = kColourBits;
    wanted.cDepthBits = kDepthBits;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = dc ? ::ChoosePixelFormat(dc, &wanted) : 0;
    return format != 0 && SetChosenPixelFormat(dc, format) ? format : 0;
}

bool SetChosenPixelFormat(HDC dc, int format) {
    PIXELFORMATDESCRIPTOR chosen{};
    if (!dc || ::DescribePixelFormat(dc, format, sizeof chosen, &chosen) == 0) {
        return false;
    }
    return ::SetPixelFormat(dc, format, &chosen) != FALSE;
}
