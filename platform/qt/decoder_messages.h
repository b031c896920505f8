// What Qt's image plugins and the libraries under them (libpng, libjpeg) say through Qt's
// message log while a picture decodes: caught for the thread that decodes, instead of reaching
// standard error raw, so that the caller can name the file they are about, or drop them.
// libjpeg's word of data that ends before the picture does (it fills the rest with grey
// blocks) is the picture's damage, told as such, and kept out of the notes.
#pragma once

#include <string>
#include <vector>

// Catches the messages logged on this thread while it lives; messages of other threads, and of
// this one outside any catch, go where they went before.
class DecoderMessages {
public:
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // The messages caught so far that a user should hear of, oldest first; warnings known to
    // be harmless (a profile libpng recognises and replaces by sRGB, say) are left out.
    std::vector<std::string> Notes() const;
    // The last error a library reported ("libpng error: Read Error"), or empty.
    const std::string& LastError() const { return m_strLastError; }
    // True once libjpeg has said the data ended before the picture did.
    bool DataEnded() const { return m_dataEnded; }

    // For the message handler: keeps one message.
    void Add(std::string message);

private:
    DecoderMessages* m_pOuter;  // the catch this one interrupts on the thread, if any
    std::vector<std::string> m_messages;
    std::string m_strLastError;
    bool m_dataEnded = false;
};
