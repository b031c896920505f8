// One frame of the view: clear, the quad, and the frame handed to the window system.
#pragma once

#include "display/gl_context.h"
#include "display/quad_mesh.h"

// Draws the quad with what the last filter pass left current and shows it. Allocates nothing.
void DrawFrame(const GLContextInfo& context, const QuadMesh& quad);

// Sets the state the frames rely on: opaque black clear colour, identity matrices.
void InitFrameState();
