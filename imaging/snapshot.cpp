#include "imaging/snapshot.h"

#include "platform/gl.h"

#include <string>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "imaging/bmp_writer.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"

std::int32_t g_nCpuSnapshotCount = 0;
std::int32_t g_nGpuSnapshotCount = 0;

void SaveViewSnapshot(bool cpuMode, const CWnd& view) {
    std::int32_t& counter = cpuMode ? g_nCpuSnapshotCount : g_nGpuSnapshotCount;
    ++counter;
    const std::string name = std::string("Contoura_") + (cpuMode ? "CPU" : "GPU") + "_" +
                             std::to_string(counter) + ".bmp";

    CFileDialog dialog(false, "*.bmp", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "");
    if (dialog.DoModal() != IDOK) {
        return;
    }

    // In device pixels, as glReadPixels counts them: on a scaled screen the logical size
    // covers only part of what the view shows.
    const Rect client = view.GetClientRectInDevicePixels();
    // Rows of a multiple of 4 pixels are a multiple of 4 bytes, so with GL's pack alignment
    // of 4 they arrive back to back and the file needs no padding.
    const std::int32_t captureWidth = (client.right + 3) / 4 * 4;
    const std::int32_t height = client.bottom;
    // Zeroed: the up to three columns beyond the view lie outside the framebuffer, and GL
    // leaves them untouched.
    std::vector<std::uint8_t> pixels(PackedBufferSize(captureWidth, height));
    glReadPixels(0, 0, captureWidth, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());

    if (!WriteBmpFile(dialog.GetPathName(), captureWidth, height, pixels.data())) {
        AfxMessageBox("BMP Saving failed");
    }
}
