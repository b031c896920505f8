// The edge shader run once over a picture without a window, for the batch tool: the same
// shader, program and quad as the view, drawn into an offscreen framebuffer and read back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Draws the edge image of an aligned BGR picture (rows padded to 4 bytes, bottom row first)
// with one fragment per texel and hands it back in result as an aligned BGR buffer of the
// same size. Creates and ends its own GL context, program and entry-point table, so no other
// GL work may be under way on this thread. False with the reason in error (no OpenGL, no
// shader text, the shader refused, a size the driver refuses); result is then empty.
bool RenderEdgesOffscreen(std::span<const std::uint8_t> pixels, int width, int height,
                          bool cartoonEffect, std::vector<std::uint8_t>& result,
                          std::string& error);
