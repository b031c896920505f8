// Qt's JPEG reader passes libjpeg's warnings on as messages of its logging category, on the
// thread that decodes; one handler for the process, installed once, hands every message it
// does not take to the handler before it.

#include "platform/qt/reader_messages.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <mutex>

namespace {

thread_local ReaderMessages* t_readerMessages = nullptr;
QtMessageHandler g_nextMessageHandler = nullptr;

void HearDecoderMessages(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    ReaderMessages* const listener = t_readerMessages;
    const bool fromReader =
        context.category != nullptr && std::strncmp(context.category, "qt.gui.imageio", 14) == 0;
    if (listener != nullptr && fromReader) {
        if (message.contains(QLatin1String("Premature end of JPEG file")) ||
            message.contains(QLatin1String("premature end of data segment"))) {
            listener->dataEnded = true;
            return;  // reported as the picture's damage instead
        }
        if (listener->quiet) {
            return;
        }
    }
    g_nextMessageHandler(type, context, message);
}

}  // namespace

ReaderMessageListener::ReaderMessageListener(bool quiet) {
    static std::once_flag installed;
    std::call_once(installed,
                   [] { g_nextMessageHandler = qInstallMessageHandler(HearDecoderMessages); });
    m_messages.quiet = quiet;
    t_readerMessages = &m_messages;
}

ReaderMessageListener::~ReaderMessageListener() {
    t_readerMessages = nullptr;
}
