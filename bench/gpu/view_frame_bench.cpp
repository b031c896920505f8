// Cost of one frame of the dialog's view as the program draws it (clear, quad, swap, glFinish)
// in the real main dialog on the X display: the GPU filter's frame against the CPU filter's,
// which is the plain textured quad. The built-in 800 x 600 picture in the view, 697 x 483 pixels
// on an unscaled screen; the benchmarks' names give its device pixels, those the frames fill.
// The benchmarks run inside the dialog's first timer tick, with the window on the screen.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/contoura_dlg.h"
#include "bench/gpu/frame_comparison.h"
#include "display/frame.h"
#include "platform/application.h"
#include "resources/resource_ids.h"

namespace {

// Frames of the dialog's view, the edge shader's against the plain quad's.
FrameComparison GpuAgainstCpuMode(bool cartoonEffect);

class BenchedDialog : public CContouraDlg {
public:
    void UseGpuFilter(bool cartoonEffect) {
        m_bCartoonEffect = cartoonEffect;
        m_bCpuMode = 0;
        ActivateGpuPass();
    }

    void UseCpuFilter() {
        m_bCpuMode = 1;
        RunCpuPass();
    }

    void DrawAndFinish() {
        DrawFrame(m_glContext, m_quad);
        glFinish();
    }

    bool HasGpuFilter() const { return m_pShader != nullptr; }

protected:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map = {TimerEntry(&BenchedDialog::OnFirstTick)};
        return map;
    }

private:
    void OnFirstTick(std::uintptr_t /*timerId*/) {
        if (m_bRan) {
            return;
        }
        m_bRan = true;
        if (HasGpuFilter()) {
            const Rect view = GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
            RegisterFrameComparisons("view/" + std::to_string(view.Width()) + "x" +
                                         std::to_string(view.Height()) + "/800x600_picture",
                                     GpuAgainstCpuMode);
            benchmark::RunSpecifiedBenchmarks();
        } else {
            std::fprintf(stderr, "No GPU frame to measure: the edge shader did not start\n");
        }
        OnCancel();
    }

    bool m_bRan = false;
};

BenchedDialog* g_pDialog = nullptr;

FrameComparison GpuAgainstCpuMode(bool cartoonEffect) {
    return {[cartoonEffect] { g_pDialog->UseGpuFilter(cartoonEffect); },
            [] { g_pDialog->UseCpuFilter(); }, [] { g_pDialog->DrawAndFinish(); }};
}

class BenchApp : public CWinApp {
public:
    bool InitInstance() override {
        BenchedDialog dialog;
        g_pDialog = &dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
        g_pDialog = nullptr;
        return false;
    }
};

BenchApp theApp;

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    AfxWinMain(argc, argv);
    benchmark::Shutdown();
    PrintFrameRatios("Frames of the dialog's view, shown on the display:");
    return 0;
}
