// OffscreenFramebuffer for every backend: a renderbuffer drawn into and read back through the
// functions the backend's context looked up.
#include "platform/gl.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/offscreen_framebuffer_functions.h"
#include "platform/offscreen_gl_context.h"

namespace {

// The cast gives the backend's untyped address the entry's own function type. A null result is
// stored too, so a missing function leaves its entry null.
template <typename Pointer>
bool Look(GLProc (*lookup)(const char*), Pointer& entry, const char* name) {
    entry = reinterpret_cast<Pointer>(lookup(name));
    return entry != nullptr;
}

}  // namespace

FramebufferFunctions& Framebuffers() {
    static FramebufferFunctions functions;
    return functions;
}

// The && chain stops at the first name the driver lacks, so the entries after it keep whatever
// they held before.
bool LookUpFramebufferFunctions(GLProc (*lookup)(const char* name)) {
    FramebufferFunctions& f = Framebuffers();
    return Look(lookup, f.genFramebuffers, "glGenFramebuffers") &&
           Look(lookup, f.deleteFramebuffers, "glDeleteFramebuffers") &&
           Look(lookup, f.bindFramebuffer, "glBindFramebuffer") &&
           Look(lookup, f.genRenderbuffers, "glGenRenderbuffers") &&
           Look(lookup, f.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           Look(lookup, f.bindRenderbuffer, "glBindRenderbuffer") &&
           Look(lookup, f.renderbufferStorage, "glRenderbufferStorage") &&
           Look(lookup, f.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Look(lookup, f.checkFramebufferStatus, "glCheckFramebufferStatus");
}

OffscreenFramebuffer::~OffscreenFramebuffer() {
    Destroy();
}

bool OffscreenFramebuffer::Create(int width, int height, std::string& error) {
    // Frees what an earlier Create made, so an object can be created again at another size, and a
    // refused size leaves it empty.
    Destroy();
    const FramebufferFunctions& f = Framebuffers();
    if (!f.genFramebuffers) {
        error = "No framebuffer: no offscreen context was created";
        return false;
    }
    // Stays 0 if the query sets nothing, and then every size is refused below.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        error = "No framebuffer: " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is outside what the driver offers";
        return false;
    }
    f.genRenderbuffers(1, &m_nColourBuffer);
    f.bindRenderbuffer(GL_RENDERBUFFER, m_nColourBuffer);
    f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f.genFramebuffers(1, &m_nFramebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_nColourBuffer);
    // The error flag is asked as well as the status, because storage the driver had no memory for
    // is reported there.
    if (f.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        error = "No framebuffer: the driver refused a colour buffer of " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels";
        Destroy();
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    // Must follow the two assignments above: Bind takes the viewport from the stored size.
    Bind();
    return true;
}

void OffscreenFramebuffer::Bind() const {
    if (m_nFramebuffer != 0) {
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
        glViewport(0, 0, m_nWidth, m_nHeight);
    }
}

std::vector<std::uint8_t> OffscreenFramebuffer::ReadBgr() const {
    return Read(GL_BGR, 3);
}

std::vector<std::uint8_t> OffscreenFramebuffer::ReadBgra() const {
    return Read(GL_BGRA, 4);
}

// Rounds each row up to a multiple of 4 bytes: 5 pixels of BGR are 15 bytes, (15 + 3) / 4 * 4 =
// 16, while 5 of BGRA are 20 and stay 20. The sums are done in 64 bits so that a large picture
// cannot overflow int.
std::vector<std::uint8_t> OffscreenFramebuffer::Read(GLenum format, int bytesPerPixel) const {
    if (m_nFramebuffer == 0) {
        return {};
    }
    // Rows start on 4-byte boundaries: GL's default pack alignment.
    const std::int64_t rowBytes = (std::int64_t{m_nWidth} * bytesPerPixel + 3) / 4 * 4;
    const std::int64_t total = rowBytes * m_nHeight;
    if (total > std::numeric_limits<std::ptrdiff_t>::max()) {
        return {};
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(total));
    // glReadPixels reads whichever framebuffer is bound, so this one is bound first; it stays
    // bound afterwards, with its viewport.
    Bind();
    glReadPixels(0, 0, m_nWidth, m_nHeight, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Copes with a half-built object, as Create leaves on failure, since each name is checked by
// itself. With both names 0 no GL function is called, so an object never created needs no context,
// and a second call does nothing.
void OffscreenFramebuffer::Destroy() {
    const FramebufferFunctions& f = Framebuffers();
    if (m_nFramebuffer != 0) {
        f.bindFramebuffer(GL_FRAMEBUFFER, 0);
        f.deleteFramebuffers(1, &m_nFramebuffer);
    }
    if (m_nColourBuffer != 0) {
        f.deleteRenderbuffers(1, &m_nColourBuffer);
    }
    m_nFramebuffer = 0;
    m_nColourBuffer = 0;
    m_nWidth = 0;
    m_nHeight = 0;
}
