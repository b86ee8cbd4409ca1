// Images and videos per second through the extraction threads (one for an
// image list, two for a video list), with the real probe and encoder.
// Usage: bench_extraction IMAGE_FOLDER VIDEO_FOLDER
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

#include "components/component_paths.h"
#include "core/extract/extract_exchange.h"
#include "components/component_media_tools.h"

using namespace vorlix;

namespace {

// A finished scan's list: every record handed to the threads from the start.
void Run(const char* label, const std::string& folder, int32_t category)
{
    std::vector<EXTRACT_TICKET> tickets;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            auto file = std::make_unique<CFoundFile>();
            file->m_strPath = folder + "/" + entry->d_name;
            file->m_nCategory = category;
            tickets.push_back({tickets.size() + 1, std::move(file)});
        }
        closedir(dir);
    }
    const size_t files = tickets.size();
    CExtractExchange exchange([] {}, [](int) {});
    exchange.Hand(std::move(tickets));
    exchange.SetMoreMayCome(false);
    CComponentMediaTools tools;
    const auto start = std::chrono::steady_clock::now();
    {
        CExtractWorkers workers(exchange, tools);
        workers.StartExtraction(category);
        for (int slot = 0; slot < MAX_EXTRACT_THREADS; ++slot)
            workers.OnExtractDone(slot);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int done = 0;
    for (const EXTRACT_RESULT& result : exchange.TakeResults())
        done += result.result == 0 ? 1 : 0;
    std::printf("%s: %zu files, %d with details and thumbnail, %.2f s, %.1f per second\n", label, files, done,
                seconds, files / seconds);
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
