/*
 * Writes each found record to disk the moment the walk hands it over, either flat into one folder
 * or under folders taken from its URL. It then lists the written path and keeps a count of
 * failures and of bytes written. CScanProgress reads that byte count through the pointer from
 * SavedBytes. PrintPath is shared with scan's --null output. Begin and End do nothing, so all the
 * work happens in Add.
 */
#include "cli/save_sink.h"

#include <sys/stat.h>

#include <cstdio>

#include "cli/standard_output.h"
#include "core/export/text_escape.h"
#include "core/save/save_body.h"
#include "core/save/site_path.h"

namespace vorlix {

void PrintPath(const std::string& path, PathListing listing)
{
    if (listing == PathListing::None)
        return;
    // A NUL-ended path goes out byte for byte: xargs -0 needs the real name.
    if (listing == PathListing::NulEnded)
        WriteOutput(path.data(), path.size() + 1);
    else
        WriteOutput(TerminalText(path) + "\n");
}

CSaveSink::CSaveSink(std::string folder, bool overwrite, bool bySite, PathListing listing,
                     const StopFlag* stopFlag)
    : m_strFolder(std::move(folder)), m_bOverwrite(overwrite), m_bBySite(bySite), m_listing(listing),
      m_stopFlag(stopFlag)
{
}

int CSaveSink::Add(std::unique_ptr<CFoundFile> record)
{
    std::string saved;
    std::string error;
    int result = m_bBySite ? SaveBySite(*record, m_strFolder, m_bOverwrite, saved, m_stopFlag, &error)
                           : SaveIntoFolder(*record, m_strFolder, m_bOverwrite, saved, m_stopFlag, &error);
    if (result == SAVE_OK) {
        struct stat st;
        // The byte count comes from the file on disk, not from the record. If stat fails, the
        // total is left unchanged.
        if (stat(saved.c_str(), &st) == 0)
            m_nSavedBytes += st.st_size;
        PrintPath(saved, m_listing);
        if (!record->IsBodyComplete()) {
            // Example: 1000 bytes stored of a full size of 5000 reads "1000 of 5000". A negative
            // full size, meaning unknown, leaves just "1000".
            std::string kept = std::to_string(record->m_nStoredTotal);
            if (record->m_nFullSize >= 0)
                kept += " of " + std::to_string(record->m_nFullSize);
            std::fprintf(stderr, "vorlix: %s is a partial copy: the cache kept %s bytes of %s\n",
                         TerminalText(saved).c_str(), kept.c_str(), TerminalText(record->m_strUrl).c_str());
        }
    } else if (result != SAVE_STOPPED) {
        // A save cut short by a stop is neither counted nor reported. Any other result counts as a
        // failure.
        ++m_nFailures;
        std::fprintf(stderr, "vorlix: could not save %s to %s: %s\n", TerminalText(record->m_strPath).c_str(),
                     TerminalText(saved).c_str(), TerminalText(error).c_str());
    }
    // Always returns 0, so one failed save never ends the walk. Failures are reported through
    // Failures() instead.
    return 0;
}

}  // namespace vorlix
