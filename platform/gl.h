// OpenGL's declarations (GL 1.1 and the extension tokens) for the whole program, from the one
// place that knows what the system's header needs. Windows' gl.h expects WINGDIAPI and APIENTRY
// from <windows.h>; defining the two here keeps <windows.h>, and the many names it defines,
// out of every file that draws.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#endif

#include <GL/gl.h>
#include <GL/glext.h>
