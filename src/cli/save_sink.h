// vorlix save: writes each found file into a folder the moment it is found
// and prints the path written.
#pragma once

#include <string>

#include "core/scan/found_file_sink.h"

namespace vorlix {

class CSaveSink : public IFoundFileSink {
public:
    CSaveSink(std::string folder, bool overwrite, const StopFlag* stopFlag);

    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override;

    // How many found files could not be written.
    int Failures() const { return m_nFailures; }

private:
    std::string m_strFolder;
    bool m_bOverwrite;
    const StopFlag* m_stopFlag;
    int m_nFailures = 0;
};

}  // namespace vorlix
