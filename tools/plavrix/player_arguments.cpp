/*
 * Turns the player's command line into PLAYER_ARGS, rejecting anything it cannot map: each option
 * is matched by name, and its value is checked by ParseTime, ParseIntArg with the bounds given
 * here, or ParseRanges. A single error message and false end parsing at the first bad argument, so
 * `args` may then be partly filled.
 */
#include "player_arguments.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "components/command_line.h"
#include "platform/range_file.h"

namespace vorlix {

namespace {

// "h:mm:ss.mmm" as the program writes it.
bool ParseTime(const std::string& text, double& seconds)
{
    // Only the exact form with a fractional part is accepted; for example "1:02:03.250" gives 3600
    // + 120 + 3 + 0.25 = 3723.25 seconds.
    int h = 0, m = 0, s = 0, ms = 0;
    char tail = 0;
    // A fifth conversion means text followed the milliseconds, so a count other than 4 rejects
    // trailing characters as well as short input.
    if (std::sscanf(text.c_str(), "%d:%d:%d.%d%c", &h, &m, &s, &ms, &tail) != 4 || h < 0 || m < 0 || m > 59 ||
        s < 0 || s > 59 || ms < 0 || ms > 999)
        return false;
    seconds = h * 3600.0 + m * 60.0 + s + ms / 1000.0;
    return true;
}

}  // namespace

std::string DriverName(const std::string& name, const char* defaultName)
{
    // A name equal to the default becomes "" so mpv picks its own default output; "null" and every
    // other name are returned unchanged.
    return name == defaultName ? std::string() : name;
}

bool ParsePlayerArguments(int argc, const char* const* argv, PLAYER_ARGS& args, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // These two flags take no value, so they are handled before the check that every other
        // option has one.
        if (arg == "-vn" || arg == "-an") {
            (arg == "-vn" ? args.noVideo : args.noAudio) = true;
            continue;
        }
        // A bare word is the input file; only one is allowed, and a second is an error rather than
        // replacing the first.
        if (arg.empty() || arg[0] != '-') {
            if (!args.input.empty()) {
                error = "unexpected argument " + arg;
                return false;
            }
            args.input = arg;
            continue;
        }
        // From here every option consumes the next argument as its value, even one that starts
        // with '-'.
        if (i + 1 >= argc) {
            error = "missing value for " + arg;
            return false;
        }
        std::string value = argv[++i];
        int64_t number = 0;
        bool ok = true;
        if (arg == "-videodriver") {
            args.videoDriver = DriverName(value, "windib");
        } else if (arg == "-audiodriver") {
            args.audioDriver = DriverName(value, "waveout");
        } else if (arg == "-threads") {
            ok = ParseIntArg(value, 0, 64, number);
            args.threads = static_cast<int32_t>(number);
        } else if (arg == "-ss") {
            ok = ParseTime(value, args.start);
        } else if (arg == "-t") {
            ok = ParseTime(value, args.length);
        } else if (arg == "-sync") {
            ok = value == "video" || value == "audio" || value == "ext";
            // The program's names map to mpv modes: "video" to "display-resample", "ext" to
            // "desync", others to "audio"; an unknown value still sets "audio", but `ok` is false
            // and parsing fails.
            args.videoSync = value == "video" ? "display-resample" : value == "ext" ? "desync" : "audio";
        } else if (arg == "-vf") {
            args.videoFilters = value;
        } else if (arg == "-af") {
            args.audioFilters = value;
        } else if (arg == "-volume") {
            ok = ParseIntArg(value, 0, 200, number);
            args.volume = static_cast<int32_t>(number);
        } else if (arg == "-effect") {
            ok = ParseIntArg(value, -1, 100, number);
            args.effect = static_cast<int32_t>(number);
        } else if (arg == "-color1" || arg == "-color2" || arg == "-color3") {
            ok = ParseIntArg(value, 0, 0xFFFFFF, number);
            // Index 6 is the digit in "-colorN", so "-color1" fills colors[0] and "-color3"
            // colors[2].
            args.colors[arg[6] - '1'] = static_cast<uint32_t>(number);
        } else if (arg == "-blocksize") {
            ok = ParseIntArg(value, 1, 256, number);
            args.blockSize = static_cast<int32_t>(number);
        } else if (arg == "-blockspace") {
            ok = ParseIntArg(value, 0, 256, number);
            args.blockSpace = static_cast<int32_t>(number);
        } else if (arg == "-range") {
            ok = ParseRanges(value, args.ranges);
        } else if (arg == "-playwindow") {
            // The lower bound of 1 keeps 0 meaning that no play window was given.
            ok = ParseIntArg(value, 1, std::numeric_limits<uint32_t>::max(), number);
            args.playWindow = static_cast<uint64_t>(number);
        } else if (arg == "-context") {
            ok = ParseIntArg(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), number);
            args.context = static_cast<int32_t>(number);
        } else {
            error = "unsupported option " + arg;
            return false;
        }
        if (!ok) {
            error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    // Options alone are not enough: without an input the usage line is returned as the error.
    if (args.input.empty()) {
        error = "usage: plavrix [-videodriver D] [-audiodriver D] INPUT [-playwindow ID] [-context N] ...";
        return false;
    }
    return true;
}

}  // namespace vorlix
