/*
 * Draws one frame by clearing, issuing the quad and swapping buffers, relying on clear colour and
 * matrices set beforehand.
 */
#include "display/frame.h"

#include "platform/gl.h"

void DrawFrame(const GLContextInfo& context, const QuadMesh& quad) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawQuad(quad);
    SwapBuffers(context.hDC);
}

void InitFrameState() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
