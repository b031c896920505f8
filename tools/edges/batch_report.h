// What contoura-edges tells on standard error while a batch runs: each failure with its file
// and reason, each damaged picture with its file and what was filled in, a progress line rewritten
// in place when standard error is a terminal, and a summary at the end. Safe to call from every
// worker at once.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

class BatchReport {
public:
    // For total pictures; progressLine draws the progress line, summary prints the summary.
    BatchReport(std::size_t total, bool progressLine, bool summary);

    // Prints "contoura-edges: message" on a line of its own and counts a failed picture.
    void Failed(const std::string& message);
    // Prints "contoura-edges: note" on a line of its own, counting nothing: what a decoder said
    // about a picture, say.
    void Note(const std::string& note);
    // Prints "contoura-edges: message" on a line of its own and counts a damaged picture, made
    // of what its decoder filled in.
    void Damaged(const std::string& message);
    // Counts one more picture done, failed or not, and redraws the progress line.
    void Done();
    // Clears the progress line and prints the summary, e.g. "12 pictures, 1 failed", or with
    // damaged ones "40 pictures, 2 damaged, 1 failed".
    void Finish();
    // Pictures that failed so far.
    std::size_t Failures() const;

private:
    void DrawProgress();
    void ClearProgress();
    // "2 damaged, " when there are damaged pictures, else nothing.
    std::string DamagedCount() const;

    mutable std::mutex m_mutex;
    const std::size_t m_total;
    const bool m_bProgressLine;
    const bool m_bSummary;
    std::size_t m_done = 0;
    std::size_t m_failed = 0;
    std::size_t m_damaged = 0;
    bool m_bProgressShown = false;
};
