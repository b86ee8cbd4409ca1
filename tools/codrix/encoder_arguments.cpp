/*
 * Turns the encoder tool's command line into ENCODER_ARGS. Options that take a value consume the
 * next argument, which is then checked and stored; -f and -vframes are only checked. The first
 * plain argument is the output, and any other plain argument or an unknown option fails with a
 * message in error. Parsing ends in failure, with error set to kEncoderUsage, unless both input
 * and output were given.
 */
#include "encoder_arguments.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "components/command_line.h"
#include "platform/range_file.h"

namespace vorlix {

namespace {

// Each side given with -s must be from 1 to 8192.
constexpr int32_t MAX_OUTPUT_SIDE = 8192;

bool ParseSize(const std::string& text, int32_t& width, int32_t& height)
{
    // Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" passes "480x2" to
    // ParseIntArg as the height.
    size_t x = text.find('x');
    int64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseIntArg(text.substr(0, x), 1, MAX_OUTPUT_SIDE, w) ||
        !ParseIntArg(text.substr(x + 1), 1, MAX_OUTPUT_SIDE, h))
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// The quality scale of "-q:v" (2 best .. 31 worst) as a JPEG quality.
int32_t JpegQuality(int64_t scale)
{
    // Scale 2 gives 100 - 3 = 97 and 31 gives 10. Scales 0 and 1 give 103 and 100, and both end as
    // 100 after the clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(100 - (scale - 1) * 3, 10, 100));
}

}  // namespace

bool ParseTimeArg(const std::string& text, int64_t& microseconds)
{
    // Empty text, or text over 32 characters, fails before any parsing.
    if (text.empty() || text.size() > 32)
        return false;
    double total = 0;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        char* end = nullptr;
        // Every part must be non-empty, so "1::2" and a trailing colon fail. Signs are refused
        // here, though strtod would take them.
        if (part.empty() || part[0] == '-' || part[0] == '+')
            return false;
        double value = std::strtod(part.c_str(), &end);
        // strtod must use up the whole part, so "5s" fails.
        if (*end != '\0' || value < 0)
            return false;
        // Each colon multiplies what came before by 60: "1:02:03.5" gives (1 * 60 + 2) * 60 + 3.5
        // = 3723.5 s.
        total = total * 60 + value;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    // The cap of 1e9 seconds keeps total * 1e6 well inside int64.
    if (total > 1e9)
        return false;
    // Rounds to the nearest microsecond: 3723.5 s gives 3723500000.
    microseconds = static_cast<int64_t>(total * 1e6 + 0.5);
    return true;
}

bool ParseEncoderArguments(int argc, const char* const* argv, ENCODER_ARGS& args, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The value is read ahead and used only by options that take one.
        std::string value = i + 1 < argc ? argv[i + 1] : "";
        int64_t number = 0;
        auto bad = [&error, &arg](const char* what) {
            error = "bad value for " + arg + ": " + what;
            return false;
        };
        // -y and -an take no value, so they are handled before the step that consumes a value.
        if (arg == "-y") {
            args.overwrite = true;
            continue;
        }
        if (arg == "-an")
            continue;  // a still picture has no sound anyway
        // Every other dash argument, known or not, takes the next argument, so an unknown option
        // at the end fails as a missing value. A lone "-" is not treated as an option and counts
        // as a plain argument.
        if (arg.size() > 1 && arg[0] == '-') {
            if (i + 1 >= argc) {
                error = "missing value for " + arg;
                return false;
            }
            ++i;
        }
        if (arg == "-i") {
            // A second -i fails instead of replacing the first.
            if (!args.input.empty())
                return bad("only one input is supported");
            args.input = value;
        } else if (arg == "-ss") {
            if (!ParseTimeArg(value, args.startUs))
                return bad("expected a time");
        } else if (arg == "-f") {
            if (value != "image2" && value != "mjpeg")
                return bad("only image2 and mjpeg (JPEG pictures) are written");
        } else if (arg == "-vframes") {
            if (value != "1")
                return bad("only one frame is written");
        } else if (arg == "-s") {
            if (!ParseSize(value, args.width, args.height))
                return bad("expected WIDTHxHEIGHT");
        } else if (arg == "-threads") {
            if (!ParseIntArg(value, 0, 64, number))
                return bad("expected 0..64");
            args.threads = static_cast<int32_t>(number);
        } else if (arg == "-q:v") {
            if (!ParseIntArg(value, 0, 31, number))
                return bad("expected 0..31");
            args.quality = JpegQuality(number);
        } else if (arg == "-range") {
            if (!ParseRanges(value, args.ranges))
                return bad("expected OFF:LEN[,OFF:LEN...]");
        } else if (arg == "-callbackwindow") {
            // A window id must be at least 1.
            if (!ParseIntArg(value, 1, std::numeric_limits<int64_t>::max(), args.callbackWindow))
                return bad("expected a window id");
        } else if (arg == "-context") {
            // Any int64 value is accepted.
            if (!ParseIntArg(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                          args.context))
                return bad("expected a number");
        } else if (arg[0] == '-' && arg.size() > 1) {
            error = "unsupported option " + arg;
            return false;
        } else if (args.output.empty()) {
            args.output = arg;
        } else {
            error = "unexpected argument " + arg;
            return false;
        }
    }
    if (args.input.empty() || args.output.empty()) {
        error = kEncoderUsage;
        return false;
    }
    return true;
}

}  // namespace vorlix
