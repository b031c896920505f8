// The GPU filter set up as the main dialog sets it up, on a windowless GL context that the
// whole test program shares, with helpers that draw the view into a framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display/quad_mesh.h"
#include "gpu/fragment_shader.h"
#include "platform/offscreen_gl_context.h"
#include "tests/gpu/test_picture.h"

class GpuFilterTest : public ::testing::Test {
protected:
    // Context current, entry points fetched, frame state set, quad built, no program yet.
    void SetUp() override;
    // Releases what the test made and frees the table, as the main dialog's teardown does.
    void TearDown() override;

    // Constructs the shader (creating the program) and compiles it; the test fails if the
    // compilation does.
    void LoadShader();

    // Uploads the picture as the source texture, activates the GPU pass and draws one frame
    // into a framebuffer of viewWidth x viewHeight pixels (the picture's size when 0); the
    // colour buffer as BGRA, bottom row first.
    std::vector<std::uint8_t> DrawGpuView(const TestPicture& picture, bool cartoonEffect,
                                          int viewWidth = 0, int viewHeight = 0);

    // Draws the current texture and program into the framebuffer again and reads it back.
    std::vector<std::uint8_t> DrawFrame();

    std::unique_ptr<CFragmentShader> m_pShader;
    GLuint m_nSourceTexture = 0;
    QuadMesh m_quad;
    OffscreenFramebuffer m_framebuffer;
};

// Every fragment of a view drawn with one fragment per texel, or stretched, matches the
// model within one step of 255 in each of the four channels.
::testing::AssertionResult MatchesModel(const TestPicture& picture, bool cartoonEffect,
                                        const std::vector<std::uint8_t>& bgra, int viewWidth,
                                        int viewHeight);

// Reads a uniform's value from the program, bypassing the entry-point table.
float UniformValue(const char* name);
int SamplerValue(const char* name);
