/*
 * Runs the whole probe: it parses the arguments, opens the input (or only its byte ranges) through
 * CMediaInput with a time limit, writes the MediaInfo document, and saves it as UTF-8. Each
 * failure returns at once with a message on stderr: 2 for a bad command line and 1 for anything
 * else.
 */
#include "probe_tool.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "components/media_input.h"
#include "media_document_writer.h"
#include "platform/range_file.h"

namespace vorlix {

namespace {

constexpr unsigned WATCHDOG_SECONDS = 30;
constexpr auto PROBE_TIMEOUT = std::chrono::seconds(25);

constexpr const char* kUsage = "usage: sondrix INPUT -o OUTPUT [-range OFF:LEN,...]";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "sondrix: %s\n", message.c_str());
    return 1;
}

// A bad command line: exit 2, as codrix and the vorlix command do.
int UsageError(const std::string& message)
{
    std::fprintf(stderr, "sondrix: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int RunProbeTool(int argc, char** argv)
{
    // Started before parsing; its 30 seconds are longer than the 25-second limit given to Open.
    StartWatchdog(WATCHDOG_SECONDS);
    // Silences libav's own logging so stderr carries only this tool's messages.
    av_log_set_level(AV_LOG_QUIET);
    std::string input, output;
    std::vector<BODY_RANGE> ranges;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last without its value falls through to the unsupported-argument error.
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if (arg == "-o" && hasValue) {
            output = argv[++i];
        } else if (arg == "-range" && hasValue) {
            if (!ParseRanges(argv[++i], ranges))
                return UsageError("malformed -range value");
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            return UsageError("unsupported argument: " + arg);
        }
    }
    if (input.empty() || output.empty())
        return UsageError("input and output needed");

    CMediaInput media;
    std::string error;
    if (!media.Open(input, ranges, PROBE_TIMEOUT, true, error))
        return Fail(error);
    // A file that opens but has no streams is a failure, not an empty document.
    if (media.Format()->nb_streams == 0)
        return Fail("no streams");
    pugi::xml_document document;
    WriteMediaDocument(media.Format(), media.Size(), document);
    // Saved indented by two spaces, as UTF-8; a failed write gives exit code 1.
    if (!document.save_file(output.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
        return Fail("cannot write " + output);
    return 0;
}

}  // namespace vorlix
