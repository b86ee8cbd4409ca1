/*
 * Parses the top-level command line and dispatches to a sub-command. RunCommandLine removes the
 * global options from argv wherever they appear and answers --version and --help itself. It then
 * checks the sub-command name against kSubcommands, points the host environment at a Wine prefix
 * when asked, installs the stop handlers and calls the matching Run function. The same table gives
 * the help text its order and its per-command parts. UsageError and Failure each print one line to
 * stderr and return exit codes 2 and 1.
 */
#include "cli/command_line.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/standard_output.h"
#include "core/export/text_escape.h"
#include "platform/host_environment.h"

namespace vorlix {

namespace {

const char kUsageHead[] =
    "Usage: vorlix [--windows-root DIR] [--quiet] [SUBCOMMAND ...]\n"
    "Finds the pictures, videos, sounds and Flash movies in application caches.\n"
    "\n"
    "Without a sub-command the window opens.\n"
    "\n"
    "Sub-commands:\n";

struct SUBCOMMAND_HELP {
    const char* name;
    const char* text;
};

// The order here is the order of the help text, and a name absent from this table is rejected as
// an unknown sub-command before any Run function is reached.
const SUBCOMMAND_HELP kSubcommands[] = {
    {"apps",
     "  apps [--json]\n"
     "      The applications found here, in catalog order, with executable, cache\n"
     "      folders and flags (1 cannot be run, 2 folders cannot be opened,\n"
     "      4 cache cannot be cleared). --json: one array of objects.\n"},
    {"scan",
     "  scan APP... [--type LIST] [--min-size BYTES] [--since SECONDS] [--classic-formats]\n"
     "       [--details] [--json | --csv | --html | --null]\n"
     "  scan --folder DIR... [same options]\n"
     "      The media files in the caches of the named applications (names as\n"
     "      'apps' shows them, any case) or in the folders, printed as they are found.\n"
     "      --type LIST       comma-separated: image,video,audio,flash (default all)\n"
     "      --min-size BYTES  only files of at least this size (default 0)\n"
     "      --since SECONDS   only files modified after this time, in seconds\n"
     "                        since 1970 (default: any time)\n"
     "      --classic-formats only the 24 classic formats (ModernFormats off for this\n"
     "                        run: no AVIF, Matroska, Ogg, ..., no content-type guess)\n"
     "      --details         also read each file's details as the window does:\n"
     "                        pictures decoded, videos and sounds probed by sondrix,\n"
     "                        a video's thumbnail made by codrix; adds resolution,\n"
     "                        duration and thumbnail size\n"
     "      --json            one JSON object per line: path, name, category, format,\n"
     "                        size, modified, and for files inside a browser's cache\n"
     "                        url, content_type and container when known\n"
     "      --csv             a CSV table (RFC 4180) with the window list's columns,\n"
     "                        URL, content type and cache file\n"
     "      --html            the same as one HTML table; with --details each\n"
     "                        row shows its thumbnail\n"
     "      --null            only the paths, each ended by a NUL byte (for xargs -0)\n"},
    {"save",
     "  save APP... --to DEST [the options of scan but --json, --csv, --html]\n"
     "       [--overwrite] [--by-url]\n"
     "  save --folder DIR... --to DEST [same options]\n"
     "      Writes every file scan would list into the folder DEST, only the media\n"
     "      (a cache entry's body, decoded when stored compressed), named\n"
     "      title.format after the URL or the file; a name in use is numbered\n"
     "      \"name (2).ext\" unless --overwrite. Prints each path written\n"
     "      (--null: each ended by a NUL byte; --quiet: none).\n"
     "      --by-url          keep the site structure: DEST/host/path/name after\n"
     "                        the URL (query folded into the name; '..' steps\n"
     "                        dropped, long names shortened with a hash)\n"},
    {"thumbnails",
     "  thumbnails APP... --to DEST [--size WxH] [--type LIST] [the other options of\n"
     "             scan but --details and --null] [--json]\n"
     "  thumbnails --folder DIR... --to DEST [same options]\n"
     "      Makes the thumbnail of every file scan would list, as the window does\n"
     "      (pictures decoded at the box size, videos through sondrix and codrix),\n"
     "      and writes it into the folder DEST as title.jpg, named like save names\n"
     "      its copies; a name in use is numbered, nothing is ever replaced.\n"
     "      Prints one line per file: category, resolution, duration, thumbnail\n"
     "      size, the thumbnail written ('-' for none: sounds, Flash) and the file.\n"
     "      --size WxH        the box the thumbnail fits in (default 160x120)\n"
     "      --json            one JSON object per line: the members of scan --json,\n"
     "                        width, height, duration_ms, video_codec, audio_codec,\n"
     "                        thumbnail {width, height} and thumbnail_file\n"},
    {"clear",
     "  clear APP... --yes\n"
     "      Deletes everything inside the cache folders of the named applications\n"
     "      (the folders themselves stay) and prints what could not be deleted.\n"},
    {"help",
     "  help [SUBCOMMAND]\n"
     "      This text, or the part of it about one sub-command.\n"},
};

const char kUsageTail[] =
    "\n"
    "Options for every sub-command:\n"
    "  --windows-root DIR   look for applications in this Wine prefix instead of this system\n"
    "  --quiet, -q          no progress and no list of saved files; errors still show\n"
    "  --help, -h           show this text (after a sub-command: its part only)\n"
    "  --version            show the version\n"
    "\n"
    "Scans and saves show their progress (files seen, found, bytes saved) on\n"
    "stderr when stderr is a terminal.\n"
    "\n"
    "Exit codes: 0 done, 1 failed, 2 bad usage.\n";

// A linear search by exact, case-sensitive name that returns null when nothing matches.
const SUBCOMMAND_HELP* FindSubcommand(const std::string& name)
{
    for (const SUBCOMMAND_HELP& help : kSubcommands)
        if (name == help.name)
            return &help;
    return nullptr;
}

// The whole text, or the head, one sub-command's part and the tail.
int PrintHelp(const SUBCOMMAND_HELP* only)
{
    std::string text = kUsageHead;
    // With `only` null every part is added; otherwise only the entry it points at is added,
    // compared by address, so it must come from kSubcommands.
    for (const SUBCOMMAND_HELP& help : kSubcommands)
        if (!only || only == &help)
            text += help.text;
    text += kUsageTail;
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunHelpCommand(const std::vector<std::string>& words)
{
    // Here `words` are the words after help: none gives the whole text, one gives a known
    // sub-command's part, and more than one is a usage error.
    if (words.size() > 1)
        return UsageError("help takes one sub-command");
    if (words.empty())
        return PrintHelp(nullptr);
    const SUBCOMMAND_HELP* help = FindSubcommand(words.front());
    if (!help)
        return UsageError("unknown sub-command '" + words.front() + "'");
    return PrintHelp(help);
}

// Passed to scan, save, thumbnails and clear; the signal handlers only ever set it.
StopFlag g_stopFlag{STOP_NONE};

// Ctrl+C (or a polite kill) ends a scan or a clearing at the next entry instead
// of killing us mid-line.
void OnInterrupt(int)
{
    // Only a relaxed atomic store, so the handler does nothing beyond marking the stop.
    g_stopFlag.store(STOP_REQUESTED, std::memory_order_relaxed);
}

}  // namespace

int UsageError(const std::string& message)
{
    // The message passes through TerminalText before it reaches the terminal, and exit code 2
    // means bad usage.
    std::fprintf(stderr, "vorlix: %s (see vorlix --help)\n", TerminalText(message).c_str());
    return 2;
}

int Failure(const std::string& message)
{
    std::fprintf(stderr, "vorlix: %s\n", TerminalText(message).c_str());
    return 1;
}

int RunCommandLine(int argc, char** argv)
{
    PrepareOutput();
    std::vector<std::string> words;
    std::string windowsRoot;
    bool hasWindowsRoot = false, quiet = false, help = false;
    // Global options are recognised at any position, before or after the sub-command, and are
    // removed from `words`; every other word is kept in order.
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // --version answers at once, even when other words would be errors: vorlix bogus --version
        // prints the version.
        if (word == "--version") {
            std::printf("vorlix %s\n", VORLIX_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (word == "--help" || word == "-h") {
            help = true;
            continue;
        }
        if (word == "--quiet" || word == "-q") {
            quiet = true;
            continue;
        }
        if (word == "--windows-root" || word.rfind("--windows-root=", 0) == 0) {
            // --windows-root is 14 characters, so a longer word must be --windows-root=DIR with
            // its value starting at index 15; --windows-root=/x gives /x, and the bare option
            // takes the next argument instead.
            if (word.size() > 14) {
                windowsRoot = word.substr(15);
            } else if (i + 1 < argc) {
                windowsRoot = argv[++i];
            } else {
                return UsageError("option --windows-root needs a value");
            }
            hasWindowsRoot = true;
            continue;
        }
        words.push_back(word);
    }
    // Help looks at the first remaining word: vorlix scan -h prints only the scan part, while an
    // unknown word such as vorlix bogus -h prints the whole text.
    if (help)
        return PrintHelp(words.empty() ? nullptr : FindSubcommand(words.front()));
    if (words.empty())
        return UsageError("no sub-command");
    std::string command = words.front();
    words.erase(words.begin());
    if (command == "help")
        return RunHelpCommand(words);
    // A leading dash here means an option came before any sub-command, such as --json given alone,
    // and it is reported as an option rather than a sub-command.
    if (command.rfind("-", 0) == 0)
        return UsageError("unknown option '" + command + "'");
    if (!FindSubcommand(command))
        return UsageError("unknown sub-command '" + command + "'");

    CHostEnvironment environment;
    // A non-zero result from UseWindowsRoot means the folder is not accepted as a prefix.
    if (hasWindowsRoot && environment.UseWindowsRoot(windowsRoot) != 0)
        return UsageError("not a Wine prefix (system.reg, user.reg, drive_c): " + windowsRoot);

    // A stop, not a kill: what was found so far is still written out.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, OnInterrupt);
    // The handlers are installed only after the checks above, so those usage errors keep the
    // default signal behaviour. From here on, SIGINT, SIGTERM and SIGHUP set g_stopFlag instead of
    // ending the process.
    if (command == "apps")
        return RunAppsCommand(environment, words);
    if (command == "scan")
        return RunScanCommand(environment, words, quiet, &g_stopFlag);
    if (command == "save")
        return RunSaveCommand(environment, words, quiet, &g_stopFlag);
    if (command == "thumbnails")
        return RunThumbnailsCommand(environment, words, &g_stopFlag);
    // Only clear reaches this line: the table check above let through only known names, and help,
    // apps, scan, save and thumbnails have already returned.
    return RunClearCommand(environment, words, &g_stopFlag);
}

}  // namespace vorlix
