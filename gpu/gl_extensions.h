// The shader entry points, fetched from the driver once the view's context is current and
// kept in one table for the whole run. Every call of them goes through GetGLExtensions().
#pragma once

#include "platform/gl.h"

#include <memory>
#include <string>

struct CGLExtensions {
    PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB = nullptr;
    PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB = nullptr;
    PFNGLSHADERSOURCEARBPROC glShaderSourceARB = nullptr;
    PFNGLCOMPILESHADERARBPROC glCompileShader = nullptr;  // core name; called with ARB handles
    PFNGLATTACHOBJECTARBPROC glAttachObjectARB = nullptr;
    PFNGLLINKPROGRAMARBPROC glLinkProgramARB = nullptr;
    PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB = nullptr;
    PFNGLDELETEOBJECTARBPROC glDeleteObjectARB = nullptr;
    PFNGLGETINFOLOGARBPROC glGetInfoLogARB = nullptr;
    PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB = nullptr;
    PFNGLGETATTRIBLOCATIONARBPROC glGetAttribLocationARB = nullptr;
    PFNGLUNIFORM1IARBPROC glUniform1iARB = nullptr;
    PFNGLUNIFORM1FARBPROC glUniform1fARB = nullptr;
    PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;  // core name
};

// The one table; null until first used and again after the main dialog closes.
extern std::unique_ptr<CGLExtensions> g_pGLExtensions;

// The table, created with every entry null when there is none.
CGLExtensions* GetGLExtensions();

// Requests the fourteen entry points in table order. At the first the driver lacks, hands
// back its name and returns false; the entries after it are not requested.
bool LoadGLExtensions(CGLExtensions& table, std::string& missingName);

// The names requested, in table order, for tests and messages.
inline constexpr int kGLExtensionCount = 14;
const char* GLExtensionName(int index);
