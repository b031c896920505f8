// Looking up OpenGL entry points that the GL library does not export by name.
#pragma once

#include <functional>

using GLProc = void (*)();

// The entry point of the current context's driver, or null when the driver lacks it. Mesa's
// lookup answers any name with a stub, so for the functions the program uses the answer is
// decided from the context: the GL version for core functions, the extension string for ARB
// ones. Needs a current context.
GLProc GetGLProcAddress(const char* name);

// Whether the current context's extension string names the extension as a whole word:
// "GL_ARB_shader_objects" is not offered by "GL_ARB_shader_objects2". Needs a current context.
bool HasGLExtension(const char* extension);

// Whether GetGLProcAddress decides the name from the context rather than taking the driver's
// word: true for every function the program looks up. A name it does not know gets Mesa's stub
// even from a driver without the function, so each entry point the program adds must be known
// here as well.
bool IsDecidedFromTheContext(const char* name);

// For tests, to stand in for a driver that lacks functions: while installed, every lookup
// goes to the replacement, which may call the real lookup. An empty function restores it.
using GLProcLookup = std::function<GLProc(const char* name)>;
void SetGLProcLookup(GLProcLookup lookup);

// The real lookup, for replacements to fall back on.
GLProc RealGLProcAddress(const char* name);
