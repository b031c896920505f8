// What the main dialog holds and shows, captured so that a command can be checked to have
// changed nothing, and the commands the fault tests give it.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

struct DialogState {
    std::int32_t width = 0, height = 0;
    GLuint sourceTexture = 0, resultTexture = 0;
    std::vector<std::uint8_t> sourcePixels, resultPixels;  // packed, bottom row first
    std::vector<std::uint8_t> viewPixels;                  // the back buffer after a few frames
};

// Reads the picture size, both textures (at the picture size) and, after letting a few frames
// be drawn, the view.
DialogState CaptureDialogState(TestableContouraDlg& dialog);

// Expects the picture size, the source texture (name and pixels), the result's pixels and the
// view to be as before. The result texture's name may change: the pass of the current mode
// runs after a load whatever its outcome, and replaces the result with the same picture.
void ExpectUnchanged(const DialogState& before, const DialogState& after);

// The view's back buffer after a few frames, packed BGR, bottom row first.
std::vector<std::uint8_t> ViewPixelsAfterFrames(TestableContouraDlg& dialog);

// Answers the next file dialog with path and clicks "Load BMP".
void LoadThroughTheDialog(TestableContouraDlg& dialog, FileDialogScript& files,
                          const std::filesystem::path& path);

// The result the CPU pass must give for the source texture as it now is: SobelImage of its
// pixels read back, with the dialog's cartoon option.
std::vector<std::uint8_t> ExpectedCpuResult(TestableContouraDlg& dialog);
