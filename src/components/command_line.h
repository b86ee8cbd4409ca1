// Building a tool's argument vector: each argument stays one argument,
// whatever blanks or quotes it holds; nothing is ever joined and split.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vorlix {

class CCommandLine {
public:
    // Appends the text as one argument; -1 (nothing appended) when it is empty.
    int AddArg(const std::string& text);
    int AddArg(const char* text);

    // The name when given, then the formatted values when they are not empty.
    // A null format adds the name alone.
    template <typename... Values>
    int AddOption(const char* name, const char* format, Values... values)
    {
        if (name)
            AddArg(name);
        if (!format)
            return 0;
        int size = std::snprintf(nullptr, 0, format, values...);
        if (size <= 0)
            return 0;
        std::string text(static_cast<size_t>(size), '\0');
        std::snprintf(text.data(), text.size() + 1, format, values...);
        AddArg(text);
        return 0;
    }

    int AddPair(const std::string& a, const std::string& b);
    void AddArgs(const std::vector<std::string>& args);

    const std::vector<std::string>& Args() const { return m_args; }

private:
    std::vector<std::string> m_args;
};

// A decimal integer argument within [minimum, maximum]; false otherwise.
bool ParseIntArg(const std::string& text, int64_t minimum, int64_t maximum, int64_t& value);

// A time argument: milliseconds as "h:mm:ss.mmm", hours always written.
std::string FormatTimeArg(int32_t ms);

// The picture filters shared by the encoder and the player, joined by ",":
// transpose for the rotation, hflip, vflip, hue=s=0 for gray, negate.
std::string PictureFilterChain(int32_t rotate, int32_t hFlip, int32_t vFlip, int32_t gray, int32_t negate);

}  // namespace vorlix
