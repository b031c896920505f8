// What Qt's image reader says while it reads, heard on the reading thread: libjpeg's word
// of data that ends before the picture does (which it fills with grey blocks), and silence
// for a look at a header, whose messages the decode that follows repeats.
#pragma once

struct ReaderMessages {
    bool quiet = false;      // the reader's messages are not shown
    bool dataEnded = false;  // libjpeg found the end of the data before the picture's
};

// Listens on the calling thread to the reader's messages while it lives; quiet keeps them
// from being shown.
class ReaderMessageListener {
public:
    explicit ReaderMessageListener(bool quiet);
    ~ReaderMessageListener();
    ReaderMessageListener(const ReaderMessageListener&) = delete;
    ReaderMessageListener& operator=(const ReaderMessageListener&) = delete;
    // True once libjpeg has said the data ended before the picture did.
    bool DataEnded() const { return m_messages.dataEnded; }

private:
    ReaderMessages m_messages;
};
