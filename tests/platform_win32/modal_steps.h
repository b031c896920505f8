// Plays the user at the modal windows this thread opens: while the thread waits in a box's or
// a dialog's message loop, a timer hands the window that takes the input to each step in turn.
// Buttons are posted, not sent, so that a window a press opens runs its loop outside the step.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

// Returns true once it has done its part with the window; false to be handed it again.
using ModalStep = std::function<bool(HWND window)>;

class ModalSteps {
public:
    // Starts handing windows to the steps; only one set of steps runs at a time.
    explicit ModalSteps(std::vector<ModalStep> steps);
    ~ModalSteps();
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    // True once every step has done its part.
    bool Done() const { return m_next == m_steps.size(); }

    // True when a step got nowhere, or a window came that no step was left for; such windows
    // are closed, so that a test fails rather than waits.
    bool Failed() const { return m_failed; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Advance();

    std::vector<ModalStep> m_steps;
    std::size_t m_next = 0;
    ULONGLONG m_stepSince = 0;  // when the current step began: the last one ended, or the first
    bool m_failed = false;
    bool m_inStep = false;
    UINT_PTR m_timer = 0;
};

// The thread's enabled and visible dialog-class window on top: the box or dialog that takes
// the input; null when there is none.
HWND ModalWindow();

// A window's text in UTF-8.
std::string WindowText(HWND window);

// The message a box shows: its static text that is not an icon.
std::string BoxText(HWND box);

// Presses a button of a dialog or box as a click would.
void PressButton(HWND dialog, int buttonId);
