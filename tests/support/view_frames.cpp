// Waiting for the view's own frames: the program's timer draws them, as often as the machine
// lets it.
#include <gtest/gtest.h>

#include "platform/gl_window.h"
#include "tests/support/dialog_driver.h"

bool WaitForFramesShown(CWnd& view, int frames) {
    // The surface the program's context draws into; the view already has it.
    const GLSurface* surface = GetDC(&view);
    const unsigned long long before = FramesShown(surface);
    const auto shownSince = [&] { return FramesShown(surface) - before; };
    if (ProcessEventsUntil([&] { return shownSince() >= static_cast<unsigned>(frames); })) {
        return true;
    }
    ADD_FAILURE() << "the view showed " << shownSince() << " of " << frames << " new frames within "
                  << kWaitDeadlineMs << " ms";
    return false;
}
