// Cost of one frame of the view: the edge shader over an 800 x 600 picture in the dialog's
// 697 x 483 view, against the same quad with plain texturing, glFinish after each frame.
// Ends with the ratio we aim for: a GPU frame at most twice the plain one.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
std::map<std::string, double> g_medianMs;

// What the CPU pass leaves for the frames: no program, the texture on unit 0.
void UsePlainTexturing() {
    GetGLExtensions()->glUseProgramObjectARB(0);
    GetGLExtensions()->glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_pScene->sourceTexture);
}

void TimeFrames(benchmark::State& state, const std::string& name) {
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawQuad(g_pScene->quad);
        glFinish();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (glGetError() != GL_NO_ERROR) {
        state.SkipWithError("OpenGL error while drawing");
        return;
    }
    std::nth_element(frameMs.begin(), frameMs.begin() + frameMs.size() / 2, frameMs.end());
    const double median = frameMs[frameMs.size() / 2];
    state.counters["median_ms"] = median;
    g_medianMs[name] = median;
}

void GpuFrame(benchmark::State& state, bool cartoonEffect) {
    ActivateGpuPass({g_pScene->shader.get(), g_pScene->sourceTexture, kPictureWidth, kPictureHeight,
                     cartoonEffect});
    TimeFrames(state, cartoonEffect ? "gpu_cartoon" : "gpu_edges");
}

void PlainFrame(benchmark::State& state) {
    UsePlainTexturing();
    TimeFrames(state, "plain");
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
    const std::string suffix = "/697x483_view/800x600_picture";
    benchmark::RegisterBenchmark(("plain_quad" + suffix).c_str(), PlainFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("gpu_frame" + suffix + "/edges").c_str(), GpuFrame, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("gpu_frame" + suffix + "/cartoon").c_str(), GpuFrame, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_medianMs.count("plain") && g_medianMs["plain"] > 0) {
        for (const char* name : {"gpu_edges", "gpu_cartoon"}) {
            if (g_medianMs.count(name)) {
                std::printf("%s / plain quad: %.2f (median %.3f ms / %.3f ms; aim: at most 2)\n",
                            name, g_medianMs[name] / g_medianMs["plain"], g_medianMs[name],
                            g_medianMs["plain"]);
            }
        }
    }
    scene.shader->Release();
    g_pGLExtensions.reset();
    ReleaseQuad(scene.quad);
    DeleteTexture(scene.sourceTexture);
    return 0;
}
