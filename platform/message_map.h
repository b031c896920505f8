// Message maps: each dialog class lists which of its members handle which messages.
// A message no entry claims takes the framework's default path.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/drop_files.h"
#include "platform/framework_constants.h"
#include "platform/icon.h"

class CDialog;

struct DialogMessage {
    unsigned message;
    int controlId = 0;  // WM_COMMAND: the control that sent it
    // WM_TIMER: the timer id; WM_SYSCOMMAND: the command id; WM_DROPFILES: the HDROP
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

struct MessageMapEntry {
    unsigned message;
    int controlId;  // WM_COMMAND only; 0 otherwise
    std::function<std::intptr_t(CDialog&, const DialogMessage&)> handler;
};

using MessageMap = std::vector<MessageMapEntry>;

// A button's BN_CLICKED, sent as WM_COMMAND with its control id.
template <class Dialog>
MessageMapEntry ClickedEntry(int controlId, void (Dialog::*handler)()) {
    return {WM_COMMAND, controlId, [handler](CDialog& dialog, const DialogMessage&) {
                (static_cast<Dialog&>(dialog).*handler)();
                return std::intptr_t{0};
            }};
}

template <class Dialog>
MessageMapEntry TimerEntry(void (Dialog::*handler)(std::uintptr_t timerId)) {
    return {WM_TIMER, 0, [handler](CDialog& dialog, const DialogMessage& message) {
                (static_cast<Dialog&>(dialog).*handler)(message.wParam);
                return std::intptr_t{0};
            }};
}

template <class Dialog>
MessageMapEntry SysCommandEntry(void (Dialog::*handler)(unsigned commandId, std::intptr_t param)) {
    return {WM_SYSCOMMAND, 0, [handler](CDialog& dialog, const DialogMessage& message) {
                (static_cast<Dialog&>(dialog).*handler)(static_cast<unsigned>(message.wParam),
                                                        message.lParam);
                return std::intptr_t{0};
            }};
}

template <class Dialog>
MessageMapEntry PaintEntry(void (Dialog::*handler)()) {
    return {WM_PAINT, 0, [handler](CDialog& dialog, const DialogMessage&) {
                (static_cast<Dialog&>(dialog).*handler)();
                return std::intptr_t{0};
            }};
}

template <class Dialog>
MessageMapEntry QueryDragIconEntry(HICON (Dialog::*handler)()) {
    return {WM_QUERYDRAGICON, 0, [handler](CDialog& dialog, const DialogMessage&) {
                return reinterpret_cast<std::intptr_t>((static_cast<Dialog&>(dialog).*handler)());
            }};
}

// Local files dropped onto a dialog that called DragAcceptFiles.
template <class Dialog>
MessageMapEntry DropFilesEntry(void (Dialog::*handler)(HDROP dropInfo)) {
    return {WM_DROPFILES, 0, [handler](CDialog& dialog, const DialogMessage& message) {
                (static_cast<Dialog&>(dialog).*handler)(reinterpret_cast<HDROP>(message.wParam));
                return std::intptr_t{0};
            }};
}
