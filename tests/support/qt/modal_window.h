// Handling a modal window from inside its own loop, for tests of the Qt backend: the window is
// looked for again and again until it has come, so that however late it comes it is answered,
// and it is closed even when the test's handling of it fails.
#pragma once

#include <functional>
#include <string>

class QWidget;

// Calls open, which opens a modal window over owner and runs its loop, and hands that window
// to handle once it is shown; handle answers it as a user would. When open returns without a
// modal window, nothing more happens. When open runs on for the deadline with none shown, the
// test fails naming what; a window that handle leaves open is closed (rejected), so that its
// loop ends, and the test fails saying so. Whether a window came.
bool WithModalOpenedBy(QWidget* owner, const std::function<void()>& open,
                       const std::function<void(QWidget&)>& handle,
                       const std::string& what = "a modal window");
