// Everything goes out under one lock, so lines from different workers never interleave.

#include "tools/edges/batch_report.h"

#include <cstdio>

BatchReport::BatchReport(std::size_t total, bool progressLine, bool summary)
    : m_total(total), m_bProgressLine(progressLine), m_bSummary(summary) {
    const std::lock_guard lock(m_mutex);
    // Shows "0/N done" before the first picture finishes; the lock is held because DrawProgress
    // takes none itself.
    DrawProgress();
}

void BatchReport::Failed(const std::string& message) {
    const std::lock_guard lock(m_mutex);
    // The progress line ends without a newline, so it must be erased first, or the message would
    // be printed over it; it is then redrawn below the message.
    ClearProgress();
    std::fprintf(stderr, "contoura-edges: %s\n", message.c_str());
    ++m_failed;
    DrawProgress();
}

void BatchReport::Note(const std::string& note) {
    const std::lock_guard lock(m_mutex);
    ClearProgress();
    std::fprintf(stderr, "contoura-edges: %s\n", note.c_str());
    DrawProgress();
}

void BatchReport::Damaged(const std::string& message) {
    const std::lock_guard lock(m_mutex);
    ClearProgress();
    std::fprintf(stderr, "contoura-edges: %s\n", message.c_str());
    ++m_damaged;
    DrawProgress();
}

// Counts failed pictures too, so a failure needs both Failed and this call, or the count never
// reaches m_total.
void BatchReport::Done() {
    const std::lock_guard lock(m_mutex);
    ++m_done;
    DrawProgress();
}

void BatchReport::Finish() {
    const std::lock_guard lock(m_mutex);
    ClearProgress();
    if (m_bSummary) {
        std::fprintf(stderr, "%zu picture%s, %s%zu failed\n", m_total, m_total == 1 ? "" : "s",
                     DamagedCount().c_str(), m_failed);
    }
    std::fflush(stderr);
}

std::size_t BatchReport::Failures() const {
    const std::lock_guard lock(m_mutex);
    return m_failed;
}

// The caller must hold m_mutex: std::mutex is not recursive, so locking again here would deadlock.
void BatchReport::DrawProgress() {
    if (!m_bProgressLine) {
        return;
    }
    // "\033[K" clears what a longer line before left at the end.
    std::fprintf(stderr, "\r%zu/%zu done, %s%zu failed\033[K", m_done, m_total,
                 DamagedCount().c_str(), m_failed);
    std::fflush(stderr);
    m_bProgressShown = true;
}

void BatchReport::ClearProgress() {
    // Without a progress line the flag stays false, so no escape codes reach redirected output.
    if (m_bProgressShown) {
        std::fputs("\r\033[K", stderr);
        m_bProgressShown = false;
    }
}

// The text brings its own separator, so with m_damaged 2 and m_failed 1 the callers print "2
// damaged, 1 failed".
std::string BatchReport::DamagedCount() const {
    return m_damaged == 0 ? std::string() : std::to_string(m_damaged) + " damaged, ";
}
