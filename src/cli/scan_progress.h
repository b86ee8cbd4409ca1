// The counts of a running scan or save (files seen, found, bytes saved) on one
// line of stderr that is rewritten in place; only when stderr is a terminal,
// so a script or a log file never gets them.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/scan/found_file_sink.h"

namespace vorlix {

// Passes every found file on to `inner`, counting on the way.
class CScanProgress : public IFoundFileSink {
public:
    // Shows nothing unless `show` and the file descriptor is a terminal;
    // `savedBytes`, when given, is the count of a save kept by `inner`.
    CScanProgress(IFoundFileSink& inner, bool show, int terminalFd, const int64_t* savedBytes);

    void Begin() override { m_inner.Begin(); }
    void End() override { m_inner.End(); }
    void FileSeen() override;
    int Add(std::unique_ptr<CFoundFile> record) override;
    // The last counts, on a line of their own.
    void Finish();

private:
    void Show(bool now);
    void Erase();

    IFoundFileSink& m_inner;
    int m_fd;
    bool m_bShow;
    bool m_bShown = false;
    int64_t m_nSeen = 0;
    int64_t m_nFound = 0;
    const int64_t* m_pSavedBytes;
    std::chrono::steady_clock::time_point m_lastShown;
};

}  // namespace vorlix
