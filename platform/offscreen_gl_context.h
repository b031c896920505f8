// OpenGL without a window of the program's, for tests, tools and benchmarks: a desktop GL
// context that draws into framebuffer objects. Each backend makes it its own way: EGL's
// surfaceless platform with the Qt backend (no display server needed), a hidden window of its
// own with the Win32 one.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OffscreenGLContext {
public:
    OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;
    // Destroys the context and makes current again the context of the same kind (EGL's or
    // WGL's) that was current on this thread when it was created, if any (none otherwise).
    ~OffscreenGLContext();

    // Creates a compatibility-profile desktop GL context with the framebuffer-object functions
    // and makes it current on this thread, drawing nowhere until a framebuffer is bound. False
    // with the reason in error, which starts "No offscreen OpenGL: ".
    bool Create(std::string& error);

    // The driver's renderer string, or empty when no context exists.
    std::string Renderer() const;

private:
    // The backend's context and what was current before it, given back on destruction.
    struct Native;

    void Destroy();

    std::unique_ptr<Native> m_native;
};

class OffscreenFramebuffer {
public:
    OffscreenFramebuffer() = default;
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;
    // Deletes the framebuffer; the context that created it must still be current.
    ~OffscreenFramebuffer();

    // Creates an 8-bit RGBA colour buffer of width x height pixels, binds it for drawing and
    // reading and sets the viewport to it. Needs a current context. False with the reason in
    // error.
    bool Create(int width, int height, std::string& error);

    // Binds the framebuffer for drawing and reading and sets the viewport to it again.
    void Bind() const;

    // The colour buffer as an aligned BGR buffer (rows padded to 4 bytes, bottom row first),
    // or empty when there is no framebuffer. Leaves the pack alignment at its default of 4.
    std::vector<std::uint8_t> ReadBgr() const;

    // The colour buffer as BGRA, 4 bytes per pixel, bottom row first.
    std::vector<std::uint8_t> ReadBgra() const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    std::vector<std::uint8_t> Read(GLenum format, int bytesPerPixel) const;
    void Destroy();

    GLuint m_nFramebuffer = 0;
    GLuint m_nColourBuffer = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
