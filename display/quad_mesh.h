// The quad that covers the view, drawn on every frame with whatever texture and program the
// last filter pass left current.
#pragma once

#include <cstdint>
#include <memory>

struct QuadVertex {
    float s, t;     // texture coordinate
    float x, y, z;  // position in normalised device coordinates
};

struct QuadMesh {
    std::int32_t nVertexCount = 0;
    std::unique_ptr<QuadVertex[]> pVertices;
};

// Gives the mesh four vertices, all zero. Out of memory leaves it empty.
void InitQuad(QuadMesh& mesh);

// Writes the corners of the view with the texture coordinates of their own corners, so the
// texture's first row lies along the bottom edge and its first column along the left edge.
void StoreViewQuad(QuadMesh& mesh);

// Issues the mesh as one quad; an empty mesh draws nothing.
void DrawQuad(const QuadMesh& mesh);

// Frees the vertices.
void ReleaseQuad(QuadMesh& mesh);
