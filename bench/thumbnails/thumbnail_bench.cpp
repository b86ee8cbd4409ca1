// Makes 160x120 thumbnails of every picture in a folder twice, side by side:
// with CImage (LoadForBox + Thumbnail) and with `convert FILE -thumbnail
// 160x120 null:` (what a user would otherwise run), per file type, and prints
// the times and the ratios. Both wall-clock and CPU time (user + system, of
// this process or of the convert children) are shown: on a shared machine the
// CPU time is the steadier of the two.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "imaging/image.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BOX_W = 160;
constexpr int BOX_H = 120;

struct TIMES {
    double wall = 0;
    double cpu = 0;
    int files = 0;
    int done = 0;
};

double Cpu(const rusage& u)
{
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double SelfCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return Cpu(u);
}

bool Ours(const std::string& path, TIMES& t)
{
    Clock::time_point start = Clock::now();
    double cpu = SelfCpu();
    vorlix::CImage image, thumb;
    bool ok = image.LoadForBox(path, vorlix::FILE_BODY{}, BOX_W, BOX_H) &&
              image.Thumbnail(BOX_W, BOX_H, vorlix::PIXEL_RGBA{0, 0, 0, 0}, thumb);
    t.cpu += SelfCpu() - cpu;
    t.wall += std::chrono::duration<double>(Clock::now() - start).count();
    return ok;
}

bool Convert(const std::string& path, TIMES& t)
{
    std::string box = std::to_string(BOX_W) + "x" + std::to_string(BOX_H);
    std::vector<std::string> args = {"convert", path, "-thumbnail", box, "null:"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage u{};
    bool ok = wait4(pid, &status, 0, &u) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    t.wall += std::chrono::duration<double>(Clock::now() - start).count();
    t.cpu += Cpu(u);
    return ok;
}

void Print(const std::string& kind, const TIMES& ours, const TIMES& theirs)
{
    std::printf("%-6s %3d files | CImage %7.0f ms wall %7.0f ms cpu | convert %7.0f ms wall %7.0f ms cpu"
                " | ratio %.1fx wall %.1fx cpu\n",
                kind.c_str(), ours.files, 1000 * ours.wall, 1000 * ours.cpu, 1000 * theirs.wall,
                1000 * theirs.cpu, theirs.wall / ours.wall, theirs.cpu / ours.cpu);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no files in %s\n", argv[1]);
        return 2;
    }

    // Once untimed, so both sides read the files from the page cache.
    for (const auto& f : files) {
        vorlix::CImage image;
        image.Load(f.string());
    }

    std::map<std::string, TIMES> ours, theirs;
    TIMES oursAll, theirsAll;
    // Alternating per file, so a busy moment of the machine hits both sides.
    for (const auto& f : files) {
        std::string kind = f.extension().string();
        TIMES mine, other;
        mine.done = Ours(f.string(), mine) ? 1 : 0;
        other.done = Convert(f.string(), other) ? 1 : 0;
        for (auto [sum, one] : {std::pair{&ours[kind], &mine}, std::pair{&oursAll, &mine},
                                std::pair{&theirs[kind], &other}, std::pair{&theirsAll, &other}}) {
            sum->wall += one->wall;
            sum->cpu += one->cpu;
            sum->done += one->done;
            ++sum->files;
        }
    }
    for (const auto& [kind, t] : ours)
        Print(kind, t, theirs[kind]);
    Print("all", oursAll, theirsAll);
    return oursAll.done == oursAll.files && theirsAll.done == theirsAll.files ? 0 : 1;
}
