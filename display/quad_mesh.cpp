/*
 * Fills, draws and frees a four-corner mesh whose vertex count bounds the loops over it.
 */
#include "display/quad_mesh.h"

#include "platform/gl.h"

namespace {

constexpr int kQuadVertices = 4;

// Corners in drawing order: top left, bottom left, bottom right, top right.
constexpr QuadVertex kViewQuad[kQuadVertices] = {
    {0.0f, 1.0f, -1.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, -1.0f, -1.0f, 0.0f},
    {1.0f, 0.0f, 1.0f, -1.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
};

}  // namespace

void InitQuad(QuadMesh& mesh) {
    // Emptied first, so a failed allocation below leaves a count of 0 and no vertices.
    ReleaseQuad(mesh);
    mesh.pVertices = std::make_unique<QuadVertex[]>(kQuadVertices);  // zero-filled
    mesh.nVertexCount = kQuadVertices;
}

void StoreViewQuad(QuadMesh& mesh) {
    for (int i = 0; i < mesh.nVertexCount && i < kQuadVertices; ++i) {
        mesh.pVertices[i] = kViewQuad[i];
    }
}

void DrawQuad(const QuadMesh& mesh) {
    glBegin(GL_QUADS);
    for (int i = 0; i < mesh.nVertexCount; ++i) {
        const QuadVertex& vertex = mesh.pVertices[i];
        // glVertex3f takes the texture coordinate current when it is called, so the coordinate has
        // to be set before it.
        glTexCoord2f(vertex.s, vertex.t);
        glVertex3f(vertex.x, vertex.y, vertex.z);
    }
    glEnd();
}

void ReleaseQuad(QuadMesh& mesh) {
    mesh.pVertices.reset();
    mesh.nVertexCount = 0;
}
