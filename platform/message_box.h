// Message boxes: modal, owned by the main dialog, captioned with the application's name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/framework_constants.h"

// Shows the text with an OK button and the exclamation icon unless the type says otherwise;
// returns the button pressed (IDOK, IDYES, IDNO).
int AfxMessageBox(std::string_view text, unsigned type = MB_OK | MB_ICONEXCLAMATION);

// Reports that a handler ran out of memory, in the framework's own words.
void ReportOutOfMemory();

// What a message box showed, as tests see it.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned type = 0;
    bool ownedByMainDialog = false;
};

// For tests: while an answerer is installed no box appears; it is handed each box and
// returns the button pressed. An empty function restores the real boxes.
using MessageBoxAnswerer = std::function<int(const MessageBoxRecord&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
