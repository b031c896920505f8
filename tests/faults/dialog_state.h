// What the main dialog holds and shows, captured so that a command can be checked to have
// changed nothing, and the commands the fault tests give it.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

// A texture's level 0 at its own size, packed BGR, bottom row first.
struct TexturePicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const TexturePicture&) const = default;
};

struct DialogState {
    std::int32_t width = 0, height = 0;  // the dialog's picture size
    GLuint sourceTexture = 0, resultTexture = 0;
    TexturePicture source, result;
    std::vector<std::uint8_t> viewPixels;  // the back buffer after a few frames
};

// Reads the texture's level 0 whatever its size (none when it has no image); the binding is
// kept.
TexturePicture ReadTexturePicture(GLuint texture);

// Reads the picture size, both textures and, after letting a few frames be drawn, the view.
DialogState CaptureDialogState(TestableContouraDlg& dialog);

// Expects the picture size, the source texture (name and picture), the result's picture and
// the view to be as before. The result texture's name may change: the pass of the current mode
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
