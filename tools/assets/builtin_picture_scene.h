// The scene of the built-in picture, as a colour for any point: a domed white building with
// four minarets behind a long reflecting pool, tree rows and lawns, a sun in the upper left and
// a lone broad tree on the right, so the picture shows at a glance which way is up.
#pragma once

#include <cstdint>

#include "tools/assets/raster.h"

// Scene coordinates per pixel; shapes are tested at points of this grid.
constexpr int kSceneSub = 8;

// Picture size in pixels.
constexpr int kSceneWidth = 800;
constexpr int kSceneHeight = 600;

// A point of the scene in 1/kSceneSub pixel, x to the right, y downwards from the top row.
struct ScenePoint {
    int64_t x = 0;
    int64_t y = 0;
};

// Colour of the scene at p; defined for every point of the picture, the same on every machine.
Rgb SceneColour(ScenePoint p);
