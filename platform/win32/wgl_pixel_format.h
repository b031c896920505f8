// The one pixel format of the program's GL windows, the view's and the hidden ones: RGBA with
// 24-bit colour, double-buffered, with a depth buffer, drawn by OpenGL into a window.
#pragma once

#include "platform/win32/windows_api.h"

// Chooses the format on the window's device context and sets it; the format's number, or 0
// when the driver offers none or the window already has another.
int SetViewPixelFormat(HDC dc);

// Sets a format already chosen (on another window's context) on this window's device context,
// so that a context made for the one can be made current on the other. False when refused.
bool SetChosenPixelFormat(HDC dc, int format);
