// Images and videos per second through the extraction threads (one for an
// image list, two for a video list), with the real probe and encoder.
// Usage: bench_extraction IMAGE_FOLDER VIDEO_FOLDER
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "components/component_paths.h"
#include "core/extract/extract_workers.h"
#include "components/component_media_tools.h"

using namespace vorlix;

namespace {

// A finished scan's list: every record present from the start.
class CListHost : public IExtractHost {
public:
    CListHost(const std::string& folder, int32_t category)
    {
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (entry->d_name[0] == '.')
                    continue;
                auto file = std::make_unique<CFoundFile>();
                file->m_strPath = folder + "/" + entry->d_name;
                file->m_nCategory = category;
                m_records.push_back(std::move(file));
            }
            closedir(dir);
        }
    }
    int ExtractItemCount() override { return static_cast<int>(m_records.size()); }
    bool IsScanRunning() override { return false; }
    const CFoundFile* BeginExtractItem(int index, CFoundFile& work) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        work.m_strPath = m_records[index]->m_strPath;
        work.m_nCategory = m_records[index]->m_nCategory;
        return m_records[index].get();
    }
    void EndExtractItem(const CFoundFile*, CFoundFile&, int result) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nDone += result == 0 ? 1 : 0;
    }
    void OnExtractThreadEnd(int) override {}

    std::vector<std::unique_ptr<CFoundFile>> m_records;
    std::mutex m_mutex;
    int m_nDone = 0;
};

void Run(const char* label, const std::string& folder, int32_t category)
{
    CListHost host(folder, category);
    CComponentMediaTools tools;
    const auto start = std::chrono::steady_clock::now();
    {
        CExtractWorkers workers(host, tools);
        workers.StartExtraction(category);
        for (int slot = 0; slot < MAX_EXTRACT_THREADS; ++slot)
            workers.OnExtractDone(slot);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu files, %d with details and thumbnail, %.2f s, %.1f per second\n", label,
                host.m_records.size(), host.m_nDone, seconds, host.m_records.size() / seconds);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_extraction BIN_DIR IMAGE_FOLDER VIDEO_FOLDER\n");
        return 2;
    }
    SetComponentFolder(argv[1]);
    Run("images", argv[2], CATEGORY_IMAGE);
    Run("videos", argv[3], CATEGORY_VIDEO);
    return 0;
}
