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

#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/export/list_export.h"
#include "core/export/text_escape.h"
#include "cli/save_sink.h"
#include "cli/record_text.h"
#include "cli/scan_progress.h"
#include "cli/standard_output.h"
#include "cli/scan_selection.h"
#include "components/component_media_tools.h"
#include "platform/linux_host.h"

namespace vorlix {

namespace {

// Text and Null are listings built here. Json, Csv and Html are documents written by CListWriter.
enum class ScanOutput { Text, Json, Csv, Html, Null };

ListFormat DocumentFormat(ScanOutput output)
{
    // Text and Null also map to JsonLines here, but IsDocument keeps their writer from ever being
    // used.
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
        // With --null only the exact path bytes go out, NUL-ended, and this happens before any
        // details are read, even when --details is given.
        if (m_output == ScanOutput::Null) {
            PrintPath(record->m_strPath, PathListing::NulEnded);
            return 0;
        }
        // Flash records skip the details. A failure while a stop is raised is not counted, because
        // the stop cut it short. A record whose details failed is still printed.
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
        // The modification time is treated as seconds since the epoch. If localtime_r fails, the
        // time column stays empty.
        time_t modified = static_cast<time_t>(record->m_timeModified);
        struct tm local;
        if (localtime_r(&modified, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        char head[96];
        // The category is padded to 5 characters, the format to 4, and the size is right-aligned
        // in 12, then the local time follows.
        std::snprintf(head, sizeof head, "%-5s %-4s %12lld %s  ", CategoryName(record->m_nCategory),
                      record->m_strFormat.c_str(), static_cast<long long>(record->m_nSize), when);
        // The details columns appear only with --details. The path and URL are escaped so they
        // cannot drive the terminal.
        std::string line = head + (m_detailsTools ? DetailsColumns(*record) : "") + TerminalText(record->m_strPath);
        if (!record->m_strUrl.empty())
            line += "  " + TerminalText(record->m_strUrl);
        Print(line + "\n");
        return 0;
    }

    // How many files' details could not be read.
    int Failures() const { return m_nFailures; }

private:
    // Every output goes through WriteOutput, so the buffering and flush timing of standard_output
    // apply to it.
    static void Print(const std::string& text) { WriteOutput(text); }

    ScanOutput m_output;
    IMediaTools* m_detailsTools;
    const StopFlag* m_stopFlag;
    CListWriter m_document;
    int m_nFailures = 0;
};

// scan, or save with --to DEST: the same walk and filters, another sink.
int ScanOrSave(const CHostEnvironment& environment, const std::vector<std::string>& words, bool quiet,
               const StopFlag* stopFlag, bool save)
{
    // Both commands share the selection options and --null. Save adds --to, --overwrite and
    // --by-url. Scan adds the output formats and --details, so save rejects those.
    CArguments arguments;
    std::string error;
    std::set<std::string> valueOptions = SELECTION_VALUE_OPTIONS;
    std::set<std::string> flagOptions = SELECTION_FLAG_OPTIONS;
    flagOptions.insert("--null");
    if (save) {
        valueOptions.insert("--to");
        flagOptions.insert({"--overwrite", "--by-url"});
    } else {
        flagOptions.insert({"--json", "--csv", "--html", "--details"});
    }
    if (!arguments.Parse(words, valueOptions, flagOptions, error))
        return UsageError(error);
    // The given formats are gathered in a fixed order. Example: --csv and --json together give
    // "--json and --csv do not go together".
    std::vector<std::string> outputs;
    for (const char* output : {"--json", "--csv", "--html", "--null"})
        if (arguments.Has(output))
            outputs.push_back(output);
    if (outputs.size() > 1)
        return UsageError(outputs[0] + " and " + outputs[1] + " do not go together");
    std::string target;
    // The target is checked before the selection, so a bad --to is reported before bad application
    // names.
    if (save)
        if (int code = TargetFolder(arguments, "save", target))
            return code;
    SCAN_SELECTION selection;
    if (int code = SelectScan(environment, arguments, save ? "save" : "scan", selection))
        return code;
    // This has to follow SelectScan, because it reads the selected apps' cache folders and writes
    // the filter's skipped folder.
    if (save)
        if (int code = KeepTargetOutOfWalk(target, selection))
            return code;

    const bool null = arguments.Has("--null");
    CComponentMediaTools tools;
    const ScanOutput output = null                      ? ScanOutput::Null
                              : arguments.Has("--json") ? ScanOutput::Json
                              : arguments.Has("--csv")  ? ScanOutput::Csv
                              : arguments.Has("--html") ? ScanOutput::Html
                                                        : ScanOutput::Text;
    // Both sinks are built every time, but only the one chosen by `save` is wired into the
    // progress. For save, paths are listed as nothing when quiet, NUL-ended with --null, and as
    // lines otherwise.
    CPrintSink printSink(output, arguments.Has("--details") ? &tools : nullptr, stopFlag);
    CSaveSink saveSink(target, arguments.Has("--overwrite"), arguments.Has("--by-url"),
                       quiet ? PathListing::None : null ? PathListing::NulEnded : PathListing::Lines, stopFlag);
    // Progress draws on stderr. It gets the saved-byte count only for save, so scan shows no
    // "saved" figure.
    CScanProgress progress(save ? static_cast<IFoundFileSink&>(saveSink) : printSink, !quiet, STDERR_FILENO,
                           save ? saveSink.SavedBytes() : nullptr);
    // The head goes out before any record and the tail after the walk, so a document is complete
    // even when empty or stopped.
    if (!save)
        printSink.PrintHead();
    // Apps are walked one after another. A stop raised between apps skips the rest.
    for (CCacheApp* app : selection.apps) {
        if (IsStopped(stopFlag))
            break;
        app->Scan(selection.filter, progress, stopFlag);
    }
    // The final counts are written before the tail is printed.
    progress.Finish();
    if (!save)
        printSink.PrintTail();
    // Output held back in the buffer is flushed here, so a write error such as a full disk only
    // shows up at this point, as exit code 1.
    if (!FinishOutput())
        return Failure(std::string("could not write the list: ") + std::strerror(errno));
    // A stop or any failure gives exit code 1. The unused sink's count stays 0, so it never
    // affects the result.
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
