#include "components/command_line.h"

#include "core/media_info.h"

namespace vorlix {

int CCommandLine::AddArg(const std::string& text)
{
    if (text.empty())
        return -1;
    if (!m_strLine.empty())
        m_strLine += ' ';
    m_strLine += text;
    return 0;
}

int CCommandLine::AddArg(const char* text)
{
    return text ? AddArg(std::string(text)) : -1;
}

int CCommandLine::AddPair(const std::string& a, const std::string& b)
{
    AddArg(a);
    AddArg(b);
    return 0;
}

std::string FormatTimeArg(int32_t ms)
{
    return FormatTime(ms, false, true, true);
}

std::string PictureFilterChain(int32_t rotate, int32_t hFlip, int32_t vFlip, int32_t gray, int32_t negate)
{
    std::string chain;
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
