#include "cli/save_sink.h"

#include <cstdio>

#include "cli/terminal_text.h"
#include "core/save/save_body.h"

namespace vorlix {

CSaveSink::CSaveSink(std::string folder, bool overwrite, const StopFlag* stopFlag)
    : m_strFolder(std::move(folder)), m_bOverwrite(overwrite), m_stopFlag(stopFlag)
{
}

int CSaveSink::Add(std::unique_ptr<CFoundFile> record)
{
    std::string saved;
    std::string error;
    int result = SaveIntoFolder(*record, m_strFolder, m_bOverwrite, saved, m_stopFlag, &error);
    if (result == SAVE_OK) {
        std::fputs((TerminalText(saved) + "\n").c_str(), stdout);
        std::fflush(stdout);
    } else if (result != SAVE_STOPPED) {
        ++m_nFailures;
        std::fprintf(stderr, "vorlix: could not save %s to %s: %s\n", TerminalText(record->m_strPath).c_str(),
                     TerminalText(saved).c_str(), TerminalText(error).c_str());
    }
    return 0;
}

}  // namespace vorlix
