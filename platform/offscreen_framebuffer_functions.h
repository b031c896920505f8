// The framebuffer-object functions of GL 3.0 that OffscreenFramebuffer calls, looked up by each
// backend's OffscreenGLContext once its context is current. Internal to the platform layer.
#pragma once

#include "platform/gl.h"
#include "platform/gl_proc_address.h"

struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
};

// The table OffscreenFramebuffer uses; every entry null until a context has looked them up.
FramebufferFunctions& Framebuffers();

// Fills the table through the backend's lookup; false when the driver lacks any of them.
bool LookUpFramebufferFunctions(GLProc (*lookup)(const char* name));
