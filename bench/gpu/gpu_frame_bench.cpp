// Cost of the shading alone: the edge shader over an 800 x 600 picture drawn into a 697 x 483
// framebuffer object on a windowless context, against the same quad with plain texturing,
// glFinish after each frame. Ends with the ratio we aim for: at most 2.

#include <benchmark/benchmark.h>

#include "platform/gl.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/gpu/frame_comparison.h"
#include "display/frame.h"
#include "display/quad_mesh.h"
#include "display/texture.h"
#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"
#include "gpu/gpu_pass.h"
#include "platform/offscreen_gl_context.h"

namespace {

constexpr int kPictureWidth = 800, kPictureHeight = 600;
constexpr int kViewWidth = 697, kViewHeight = 483;

// The built-in picture's rows (after its 40-byte header), or smooth waves of the same size
// when the file is not there.
std::vector<std::uint8_t> Picture() {
    constexpr std::size_t kRowBytes = kPictureWidth * 3;  // already a multiple of 4
    constexpr std::size_t kBytes = kRowBytes * kPictureHeight;
    std::ifstream file(CONTOURA_SOURCE_DIR "/resources/builtin_picture.dib", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    if (bytes.size() >= 40 + kBytes) {
        return {bytes.begin() + 40, bytes.begin() + 40 + kBytes};
    }
    std::vector<std::uint8_t> pixels(kBytes);
    for (std::size_t i = 0; i < kBytes; ++i) {
        const double x = static_cast<double>(i % kRowBytes / 3),
                     y = static_cast<double>(i / kRowBytes);
        pixels[i] = static_cast<std::uint8_t>(127.5 + 120 * std::sin(x / (37 + 5 * (i % 3))) *
                                                          std::cos(y / 53));
    }
    return pixels;
}

struct Scene {
    OffscreenGLContext context;
    OffscreenFramebuffer view;
    QuadMesh quad;
    GLuint sourceTexture = 0;
    std::unique_ptr<CFragmentShader> shader;
    std::string error;

    bool Create() {
        std::string missingName;
        if (!context.Create(error) || !view.Create(kViewWidth, kViewHeight, error)) {
            return false;
        }
        if (!LoadGLExtensions(*GetGLExtensions(), missingName)) {
            error = "the driver lacks " + missingName;
            return false;
        }
        InitFrameState();
        InitQuad(quad);
        StoreViewQuad(quad);
        shader = std::make_unique<CFragmentShader>();
        if (!shader->Load()) {
            error = g_strLastError;
            return false;
        }
        const std::vector<std::uint8_t> pixels = Picture();
        if (!UploadTexture(sourceTexture, pixels.data(), kPictureWidth, kPictureHeight)) {
            error = "the driver refused the picture's texture";
            return false;
        }
        return true;
    }
};

Scene* g_pScene = nullptr;

void DrawAndFinish() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawQuad(g_pScene->quad);
    glFinish();
}

// What the CPU pass leaves for the frames: no program, a texture on unit 0.
void UsePlainTexturing() {
    GetGLExtensions()->glUseProgramObjectARB(0);
    GetGLExtensions()->glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_pScene->sourceTexture);
}

FrameComparison GpuAgainstPlain(bool cartoonEffect) {
    return {[cartoonEffect] {
                ActivateGpuPass({g_pScene->shader.get(), g_pScene->sourceTexture, kPictureWidth,
                                 kPictureHeight, cartoonEffect});
            },
            UsePlainTexturing, DrawAndFinish};
}

}  // namespace

int main(int argc, char** argv) {
    Scene scene;
    if (!scene.Create()) {
        std::fprintf(stderr, "No GPU frame to measure: %s\n", scene.error.c_str());
        return 1;
    }
    g_pScene = &scene;
    benchmark::AddCustomContext("renderer", scene.context.Renderer());
    RegisterFrameComparisons("framebuffer/697x483_view/800x600_picture", GpuAgainstPlain);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintFrameRatios("Frames drawn into a framebuffer object, nothing shown:");

    scene.shader->Release();
    g_pGLExtensions.reset();
    ReleaseQuad(scene.quad);
    DeleteTexture(scene.sourceTexture);
    return 0;
}
