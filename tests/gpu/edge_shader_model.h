// A plain model of the edge shader in doubles, for comparing with what the GL draws: linear
// filtering and repeat wrapping as OpenGL defines them, one sample per coordinate.
#pragma once

#include "tests/gpu/test_picture.h"

struct Rgba {
    double r, g, b, a;
};

// The texel at (column, row) as the shader reads it: components in [0, 1], alpha 1.
Rgba TexelOf(const TestPicture& picture, int column, int row);

// The picture sampled at (s, t) with GL_LINEAR filtering and GL_REPEAT on both axes.
Rgba SampleLinear(const TestPicture& picture, double s, double t);

// What the shader writes for a fragment at texture coordinate (s, t), before the colour
// buffer clamps it.
Rgba ShadeEdgeFragment(const TestPicture& picture, double s, double t, double cartoonEffect);

// The byte an 8-bit colour buffer stores for a component.
int StoredByte(double component);
