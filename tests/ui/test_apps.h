// Catalog entries for window tests: plain folders, and an entry whose scan
// and clearing run until they are told to stop.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "core/sources/cache_app.h"

namespace vorlix::test {

// Media of every category, plus files no scan takes (text, too short, empty):
// 2 images, 1 video, 1 sound, 1 Flash movie.
void WriteMediaFolder(const QString& folder);

std::unique_ptr<CCacheApp> MakeFolderApp(const std::string& name, const QString& folder, uint32_t flags = 0);

// Scans by seeing and adding one image record every millisecond until stopped;
// clears until stopped, first reporting m_strStuck (when set) as not deleted.
class CEndlessApp : public CCacheApp {
public:
    CEndlessApp();
    int Scan(const CScanFilter& filter, IFoundFileSink& sink, const StopFlag* stopFlag) override;
    int ClearCaches(const StopFlag* stopFlag, const ClearFailure& onFailure) override;

    std::atomic<int> m_nRefused{0};
    std::atomic<int> m_nEnds{0};
    std::atomic<bool> m_bClearing{false};
    std::string m_strStuck;
};

}  // namespace vorlix::test
