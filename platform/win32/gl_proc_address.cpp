// The Win32 backend's lookup: the current WGL context's driver, or opengl32's own exports.
#include "platform/gl_proc_address.h"

#include "platform/gl.h"

#include <cstdint>

#include "platform/gl_driver_offers.h"
#include "platform/win32/windows_api.h"

namespace {

// Some drivers answer a name they lack with 1, 2, 3 or -1 instead of null.
bool IsFailure(PROC address) {
    const auto value = reinterpret_cast<std::intptr_t>(address);
    return value >= -1 && value <= 3;
}

}  // namespace

GLProc RealGLProcAddress(const char* name) {
    if (!::wglGetCurrentContext() || !name || !DriverOffersGLFunction(name)) {
        return nullptr;
    }
    PROC address = ::wglGetProcAddress(name);
    if (IsFailure(address)) {
        // The driver hands out only what GL 1.1 lacks; GL 1.1 is opengl32's own.
        HMODULE opengl = ::GetModuleHandleW(L"opengl32.dll");
        address = opengl ? ::GetProcAddress(opengl, name) : nullptr;
    }
    return IsFailure(address) ? nullptr : reinterpret_cast<GLProc>(address);
}
