// vorlix save: writes each found file into a folder the moment it is found
// and lists the path written.
#pragma once

#include <cstdint>
#include <string>

#include "core/scan/found_file_sink.h"

namespace vorlix {

// How found or written paths go to stdout.
enum class PathListing { Lines, NulEnded, None };

// One path, flushed at once: a line with control characters escaped, or the
// exact bytes ended by a NUL; nothing for None.
void PrintPath(const std::string& path, PathListing listing);

class CSaveSink : public IFoundFileSink {
public:
    // bySite: each file as folder/host/path/name after its URL (SaveBySite).
    CSaveSink(std::string folder, bool overwrite, bool bySite, PathListing listing, const StopFlag* stopFlag);

    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override;

    // How many found files could not be written.
    int Failures() const { return m_nFailures; }
    // The bytes written so far.
    const int64_t* SavedBytes() const { return &m_nSavedBytes; }

private:
    std::string m_strFolder;
    bool m_bOverwrite;
    bool m_bBySite;
    PathListing m_listing;
    const StopFlag* m_stopFlag;
    int m_nFailures = 0;
    int64_t m_nSavedBytes = 0;
};

}  // namespace vorlix
