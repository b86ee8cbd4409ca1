// vorlix scan: the media files of applications' caches or of folders, printed
// as they are found.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "cli/app_selection.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/export/list_export.h"
#include "core/export/text_escape.h"
#include "cli/save_sink.h"
#include "cli/scan_progress.h"
#include "cli/standard_output.h"
#include "components/component_media_tools.h"
#include "core/sources/cache_apps.h"
#include "platform/linux_host.h"

namespace vorlix {

namespace {

// "image,video" -> FIND_IMAGE | FIND_VIDEO; 0 for an unknown or empty list.
uint32_t ParseTypes(const std::string& list)
{
    uint32_t mask = 0;
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        std::string name = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        uint32_t bit = 0;
        for (int32_t category = CATEGORY_IMAGE; category <= CATEGORY_FLASH; ++category)
            if (name == CategoryName(category))
                bit = CategoryMask(category);
        if (!bit)
            return 0;
        mask |= bit;
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return mask;
}

enum class ScanOutput { Text, Json, Csv, Html, Null };

// "640x360"; empty when a side is unknown.
std::string Dimensions(int width, int height)
{
    return width > 0 && height > 0 ? std::to_string(width) + "x" + std::to_string(height) : std::string();
}

// The details of --details as the text listing's columns.
std::string DetailsColumns(const CFoundFile& record)
{
    const bool hasDuration = record.m_nCategory == CATEGORY_VIDEO || record.m_nCategory == CATEGORY_AUDIO;
    char columns[96];
    std::snprintf(columns, sizeof columns, "%11s %9s %9s  ", Dimensions(record.m_nWidth, record.m_nHeight).c_str(),
                  hasDuration ? FormatTime(static_cast<int32_t>(record.m_mediaInfo.GetDurationMs()), false, false,
                                           false).c_str()
                              : "",
                  Dimensions(record.m_thumbnail.Width(), record.m_thumbnail.Height()).c_str());
    return columns;
}

ListFormat DocumentFormat(ScanOutput output)
{
    return output == ScanOutput::Csv ? ListFormat::Csv : output == ScanOutput::Html ? ListFormat::Html : ListFormat::JsonLines;
}

// Prints each record the moment it arrives, one line each; with a tool set,
// after reading its details the way the window's extraction does.
class CPrintSink : public IFoundFileSink {
public:
    // A document (JSON Lines, CSV, HTML) embeds the thumbnails when the details are read.
    CPrintSink(ScanOutput output, IMediaTools* detailsTools, const StopFlag* stopFlag)
        : m_output(output), m_detailsTools(detailsTools), m_stopFlag(stopFlag),
          m_document(DocumentFormat(output), detailsTools != nullptr)
    {
    }

    bool IsDocument() const { return m_output != ScanOutput::Text && m_output != ScanOutput::Null; }
    // A document's opening and closing text, around every record.
    void PrintHead() const { Print(IsDocument() ? m_document.Head() : ""); }
    void PrintTail() const { Print(IsDocument() ? m_document.Tail() : ""); }

    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        if (m_output == ScanOutput::Null) {
            PrintPath(record->m_strPath, PathListing::NulEnded);
            return 0;
        }
        if (m_detailsTools && record->m_nCategory != CATEGORY_FLASH &&
            GetInfo(*record, *m_detailsTools, EXTRACT_SETTINGS{}, m_stopFlag) != 0 && !IsStopped(m_stopFlag)) {
            ++m_nFailures;
            std::fprintf(stderr, "vorlix: could not read the details of %s\n",
                         TerminalText(record->m_strPath).c_str());
        }
        if (IsDocument()) {
            Print(m_document.Row(*record));
            return 0;
        }
        char when[32] = "";
        time_t modified = static_cast<time_t>(record->m_timeModified);
        struct tm local;
        if (localtime_r(&modified, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        char head[96];
        std::snprintf(head, sizeof head, "%-5s %-4s %12lld %s  ", CategoryName(record->m_nCategory),
                      record->m_strFormat.c_str(), static_cast<long long>(record->m_nSize), when);
        std::string line = head + (m_detailsTools ? DetailsColumns(*record) : "") + TerminalText(record->m_strPath);
        if (!record->m_strUrl.empty())
            line += "  " + TerminalText(record->m_strUrl);
        Print(line + "\n");
        return 0;
    }

    // How many files' details could not be read.
    int Failures() const { return m_nFailures; }

private:
    static void Print(const std::string& text) { WriteOutput(text); }

    ScanOutput m_output;
    IMediaTools* m_detailsTools;
    const StopFlag* m_stopFlag;
    CListWriter m_document;
    int m_nFailures = 0;
};

// True when path is folder or lies below it (links resolved).
bool IsInside(const std::string& path, const std::string& folder)
{
    const std::string realPath = RealPath(path);
    const std::string realFolder = RealPath(folder);
    return !realPath.empty() && (realPath == realFolder || IsBelow(realPath, realFolder));
}

// scan, or save with --to DEST: the same walk and filters, another sink.
int ScanOrSave(const CHostEnvironment& environment, const std::vector<std::string>& words, bool quiet,
               const StopFlag* stopFlag, bool save)
{
    CArguments arguments;
    std::string error;
    std::set<std::string> valueOptions = {"--folder", "--type", "--min-size", "--since"};
    std::set<std::string> flagOptions = {"--classic-formats", "--null"};
    if (save) {
        valueOptions.insert("--to");
        flagOptions.insert({"--overwrite", "--by-url"});
    } else {
        flagOptions.insert({"--json", "--csv", "--html", "--details"});
    }
    if (!arguments.Parse(words, valueOptions, flagOptions, error))
        return UsageError(error);
    std::vector<std::string> outputs;
    for (const char* output : {"--json", "--csv", "--html", "--null"})
        if (arguments.Has(output))
            outputs.push_back(output);
    if (outputs.size() > 1)
        return UsageError(outputs[0] + " and " + outputs[1] + " do not go together");
    std::string target;
    if (save) {
        if (arguments.Values("--to").size() != 1)
            return UsageError("save needs one --to DEST");
        target = arguments.Values("--to").front();
        if (!IsDirectory(target))
            return Failure("no such folder: " + target);
        if (access(target.c_str(), W_OK) != 0)
            return Failure("cannot write in " + target + ": " + std::strerror(errno));
    }

    CScanFilter filter;
    filter.m_bModernFormats = !arguments.Has("--classic-formats");
    for (const std::string& types : arguments.Values("--type")) {
        filter.m_dwCategories = ParseTypes(types);
        if (!filter.m_dwCategories)
            return UsageError("--type takes a list of image, video, audio, flash");
    }
    long long number = 0;
    for (const std::string& size : arguments.Values("--min-size")) {
        if (!ParseInteger(size, number) || number < 0)
            return UsageError("--min-size takes a number of bytes");
        filter.m_nMinSize = number;
    }
    for (const std::string& since : arguments.Values("--since")) {
        if (!ParseInteger(since, number))
            return UsageError("--since takes a number of seconds since 1970");
        filter.m_timeFrom = number;
    }

    // Either applications, or folders: with --folder every other word is a folder too.
    CCacheAppList catalog;
    std::vector<CCacheApp*> apps;
    std::vector<std::string> folders = arguments.Values("--folder");
    if (!folders.empty()) {
        folders.insert(folders.end(), arguments.m_positional.begin(), arguments.m_positional.end());
        for (const std::string& folder : folders)
            if (!IsDirectory(folder))
                return Failure("no such folder: " + folder);
    } else {
        if (arguments.m_positional.empty())
            return UsageError("scan needs application names or --folder DIR");
        catalog.Build(environment);
        if (int code = SelectApps(catalog, arguments.m_positional, apps))
            return code;
    }
    CFolderApp folderApp(folders);
    if (!folders.empty())
        apps.push_back(&folderApp);
    // Writing into a folder being walked would change a cache, and the walk
    // could meet the copies and save them again without end; a link inside
    // a scanned folder may lead to the target too, so the walk skips it.
    for (CCacheApp* app : apps)
        for (const std::string& folder : app->m_cacheFolders)
            if (save && IsInside(target, folder))
                return Failure("the target lies inside a scanned folder: " + folder);
    struct stat targetStat;
    if (save && stat(target.c_str(), &targetStat) == 0) {
        filter.m_skippedFolderDevice = targetStat.st_dev;
        filter.m_skippedFolderInode = targetStat.st_ino;
    }

    const bool null = arguments.Has("--null");
    CComponentMediaTools tools;
    const ScanOutput output = null                      ? ScanOutput::Null
                              : arguments.Has("--json") ? ScanOutput::Json
                              : arguments.Has("--csv")  ? ScanOutput::Csv
                              : arguments.Has("--html") ? ScanOutput::Html
                                                        : ScanOutput::Text;
    CPrintSink printSink(output, arguments.Has("--details") ? &tools : nullptr, stopFlag);
    CSaveSink saveSink(target, arguments.Has("--overwrite"), arguments.Has("--by-url"),
                       quiet ? PathListing::None : null ? PathListing::NulEnded : PathListing::Lines, stopFlag);
    CScanProgress progress(save ? static_cast<IFoundFileSink&>(saveSink) : printSink, !quiet, STDERR_FILENO,
                           save ? saveSink.SavedBytes() : nullptr);
    if (!save)
        printSink.PrintHead();
    for (CCacheApp* app : apps) {
        if (IsStopped(stopFlag))
            break;
        app->Scan(filter, progress, stopFlag);
    }
    progress.Finish();
    if (!save)
        printSink.PrintTail();
    if (!FinishOutput())
        return Failure(std::string("could not write the list: ") + std::strerror(errno));
    return IsStopped(stopFlag) || saveSink.Failures() > 0 || printSink.Failures() > 0 ? 1 : 0;
}

}  // namespace

int RunScanCommand(const CHostEnvironment& environment, const std::vector<std::string>& words, bool quiet,
                   const StopFlag* stopFlag)
{
    return ScanOrSave(environment, words, quiet, stopFlag, false);
}

int RunSaveCommand(const CHostEnvironment& environment, const std::vector<std::string>& words, bool quiet,
                   const StopFlag* stopFlag)
{
    return ScanOrSave(environment, words, quiet, stopFlag, true);
}

}  // namespace vorlix
