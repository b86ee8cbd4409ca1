/*
 * Passes found files through to another sink while keeping one line of counts on a terminal.
 * FileSeen and Add bump the counts and redraw the line, at most once every 100 ms. Add erases the
 * line first, so the record's own output does not land in the middle of it, and draws it again
 * afterwards. Finish forces a last draw and ends the line. Every drawing step does nothing when
 * the display is off.
 */
#include "cli/scan_progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace vorlix {

namespace {

// A terminal redrawn more often than this only flickers.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A failed or zero-byte write stops this text. The next line still tries again.
        if (n <= 0)
            return;  // a terminal that went away gets no more progress
        done += static_cast<size_t>(n);
    }
}

// "3.0 kB", "12.4 MB", "1.5 GB".
std::string ByteCount(int64_t bytes)
{
    const char* unit = "kB";
    // Example: 3000 gives 3.0 kB; 12400000 gives 12400, which becomes 12.4 MB; 1500000000 gives
    // 1.5 GB. Below 1000 bytes the value still shows in kB, so 500 gives 0.5 kB.
    double value = static_cast<double>(bytes) / 1e3;
    if (value >= 1e6) {
        value /= 1e6;
        unit = "GB";
    } else if (value >= 1e3) {
        value /= 1e3;
        unit = "MB";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

}  // namespace

// isatty is checked once here, so whether the counts are shown is fixed for the whole run.
CScanProgress::CScanProgress(IFoundFileSink& inner, bool show, int terminalFd, const int64_t* savedBytes)
    : m_inner(inner), m_fd(terminalFd), m_bShow(show && isatty(terminalFd) == 1), m_pSavedBytes(savedBytes)
{
}

void CScanProgress::FileSeen()
{
    ++m_nSeen;
    Show(false);
}

int CScanProgress::Add(std::unique_ptr<CFoundFile> record)
{
    ++m_nFound;
    // The found file's own line goes to stdout, maybe the same terminal.
    Erase();
    int result = m_inner.Add(std::move(record));
    Show(false);
    return result;
}

void CScanProgress::Finish()
{
    if (!m_bShow)
        return;
    Show(true);
    WriteAll(m_fd, "\n");
    // Clearing the flag after the newline keeps a later Erase from wiping the finished line.
    m_bShown = false;
}

void CScanProgress::Show(bool now)
{
    if (!m_bShow)
        return;
    const auto time = std::chrono::steady_clock::now();
    // A redraw with `now` set is forced. The first draw always happens, because m_bShown starts
    // out false.
    if (!now && m_bShown && time - m_lastShown < kRedrawInterval)
        return;
    // A carriage return plus the erase-line sequence rewrites the line from its start, so a
    // shorter line leaves no leftover characters.
    std::string line = "\r\033[K" + std::to_string(m_nSeen) + " files seen, " + std::to_string(m_nFound) + " found";
    if (m_pSavedBytes)
        line += ", " + ByteCount(*m_pSavedBytes) + " saved";
    WriteAll(m_fd, line);
    m_bShown = true;
    m_lastShown = time;
}

void CScanProgress::Erase()
{
    if (!m_bShown)
        return;
    WriteAll(m_fd, "\r\033[K");
    m_bShown = false;
}

}  // namespace vorlix
