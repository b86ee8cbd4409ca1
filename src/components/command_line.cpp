/*
 * Builds argument vectors one string at a time, parses bounded decimal integers, formats tool
 * times and joins the picture filters into one comma-separated chain.
 */
#include "components/command_line.h"

#include <cerrno>
#include <cstdlib>

#include "core/model/media_info.h"

namespace vorlix {

int CCommandLine::AddArg(const std::string& text)
{
    if (text.empty())
        return -1;
    m_args.push_back(text);
    return 0;
}

int CCommandLine::AddArg(const char* text)
{
    return text ? AddArg(std::string(text)) : -1;
}

int CCommandLine::AddPair(const std::string& a, const std::string& b)
{
    // AddArg skips an empty a or b without stopping, and 0 is returned in every case.
    AddArg(a);
    AddArg(b);
    return 0;
}

void CCommandLine::AddArgs(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        AddArg(arg);
}

bool ParseIntArg(const std::string& text, int64_t minimum, int64_t maximum, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // errno is cleared first so that an ERANGE from strtoll is not confused with a value left by
    // earlier calls.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // end must reach the terminator, so "12x" or "12 " fail, and the bounds are inclusive: "300"
    // with maximum 255 is rejected.
    if (errno != 0 || *end != '\0' || v < minimum || v > maximum)
        return false;
    value = v;
    return true;
}

std::string FormatTimeArg(int32_t ms)
{
    return FormatTime(ms, false, true, true);
}

std::string PictureFilterChain(int32_t rotate, int32_t hFlip, int32_t vFlip, int32_t gray, int32_t negate)
{
    std::string chain;
    // add writes a comma only between entries, so rotate 90 with gray gives "transpose=1,hue=s=0",
    // and no settings give an empty string.
    auto add = [&chain](const char* entry) {
        if (!chain.empty())
            chain += ',';
        chain += entry;
    };
    if (rotate == 90)
        add("transpose=1");
    else if (rotate == 180)
        add("transpose=2,transpose=2");
    else if (rotate == 270)
        add("transpose=2");
    if (hFlip)
        add("hflip");
    if (vFlip)
        add("vflip");
    if (gray)
        add("hue=s=0");
    if (negate)
        add("negate");
    return chain;
}

}  // namespace vorlix
