// OpenGL on a dialog control: a surface over the control's area that a rendering context can
// draw into, the context itself, making it current and showing frames. The context is made
// current once, the timer's frames are swapped onto the control, and the back buffer keeps the
// last frame for snapshots.
#pragma once

class CWnd;

// The counterpart of a control's device context: the native window OpenGL draws into. It
// stays usable until released, even after the control's window has gone. Each backend
// defines it.
class GLSurface;

// A rendering context: RGBA, double-buffered, with a depth buffer, compatibility profile.
// Each backend defines it.
class GLRenderContext;

// The control's surface, created on first use; null when the control's window is gone.
GLSurface* GetDC(CWnd* control);

// Gives the surface back; its native window is destroyed.
void ReleaseDC(CWnd* control, GLSurface* surface);

// Creates a context that can draw into the surface; null when the driver refuses.
GLRenderContext* CreateRenderContext(GLSurface* surface);

// Makes the context current on the surface for this thread; both null makes none current.
// The first time a context is made current its viewport becomes the whole surface.
bool MakeCurrent(GLSurface* surface, GLRenderContext* context);

// Deletes a context that is not current.
void DeleteRenderContext(GLRenderContext* context);

// Shows the frame just drawn into the back buffer.
bool SwapBuffers(GLSurface* surface);

// How many frames SwapBuffers has shown on the surface, so that a test can wait for one drawn
// after a change; 0 for none.
unsigned long long FramesShown(const GLSurface* surface);
