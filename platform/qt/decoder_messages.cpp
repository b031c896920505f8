// One message handler for the process, installed the first time a decode catches messages; it
// hands each message to the catch of the thread that logs it, which needs no lock.
//
// libpng's errors do not pass through Qt: Qt's PNG reader sets no error function of its own, and
// libpng's default one prints "libpng error: ..." straight to standard error before it jumps
// back into the reader. This file defines png_set_error_fn, which the linker then binds Qt's
// call to (a program's own definition comes first), and hands libpng an error function that
// tells the thread's catch instead, then jumps back as the default one does.

#include "platform/qt/decoder_messages.h"

#include <dlfcn.h>
#include <png.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace {

thread_local DecoderMessages* t_pCatching = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// libpng's warnings about what the picture's pixels do not depend on, after the name of the
// chunk it reads: it recognises the profiles some writers got wrong and uses sRGB instead;
// where an sRGB chunk or profile is present it overrides gamma and chromaticities that
// disagree, as the PNG rules say; and Qt reads interlaced files whole.
constexpr std::string_view kPngWarning = "libpng warning: ";
constexpr std::array<std::string_view, 4> kHarmless = {
    "known incorrect sRGB profile",
    "cHRM chunk does not match sRGB",
    "gamma value does not match sRGB",
    "Interlace handling should be turned on when using png_read_image",
};

bool IsHarmless(std::string_view message) {
    if (!message.starts_with(kPngWarning)) {
        return false;
    }
    message.remove_prefix(kPngWarning.size());
    // "iCCP: ", "sRGB: ", "gAMA: ": a chunk's name is four letters.
    if (message.size() > 6 && message.substr(4, 2) == ": ") {
        message.remove_prefix(6);
    }
    return std::find(kHarmless.begin(), kHarmless.end(), message) != kHarmless.end();
}

constexpr std::string_view kErrorMarker = " error: ";

// libjpeg's warnings of data that ends before the picture's rows do.
constexpr std::array<std::string_view, 2> kDataEnded = {
    "Premature end of JPEG file",
    "premature end of data segment",
};

bool SaysDataEnded(std::string_view message) {
    return std::any_of(kDataEnded.begin(), kDataEnded.end(), [message](std::string_view words) {
        return message.find(words) != std::string_view::npos;
    });
}

void CatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (t_pCatching != nullptr) {
        t_pCatching->Add(message.toStdString());
    } else if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    }
}

// Tells the message in a function of its own, so that nothing it allocates is left to a
// destructor that the jump would skip.
void TellPngError(png_const_charp message) {
    const std::string line = std::string("libpng error: ") + (message ? message : "");
    if (t_pCatching != nullptr) {
        t_pCatching->Add(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

[[noreturn]] void CatchPngError(png_structp png, png_const_charp message) {
    TellPngError(message);
    png_longjmp(png, 1);
}

using SetErrorFunction = void (*)(png_structrp, png_voidp, png_error_ptr, png_error_ptr);

}  // namespace

extern "C" void png_set_error_fn(png_structrp png, png_voidp errorData, png_error_ptr onError,
                                 png_error_ptr onWarning) {
    static const auto libpngOwn =
        reinterpret_cast<SetErrorFunction>(dlsym(RTLD_NEXT, "png_set_error_fn"));
    libpngOwn(png, errorData, onError != nullptr ? onError : CatchPngError, onWarning);
}

DecoderMessages::DecoderMessages() : m_pOuter(t_pCatching) {
    static std::once_flag installed;
    std::call_once(installed, [] { g_previousHandler = qInstallMessageHandler(CatchMessage); });
    t_pCatching = this;
}

DecoderMessages::~DecoderMessages() {
    t_pCatching = m_pOuter;
}

void DecoderMessages::Add(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    if (SaysDataEnded(message)) {
        m_dataEnded = true;  // told as the picture's damage instead
        return;
    }
    if (message.find(kErrorMarker) != std::string::npos) {
        m_strLastError = message;
    }
    m_messages.push_back(std::move(message));
}

std::vector<std::string> DecoderMessages::Notes() const {
    std::vector<std::string> notes;
    for (const std::string& message : m_messages) {
        if (!IsHarmless(message) && !message.empty()) {
            notes.push_back(message);
        }
    }
    return notes;
}
