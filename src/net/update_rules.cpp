/*
 * Decides when an automatic update check is due and which of two dotted version strings is newer.
 * IsCheckDue picks its rule from the interval. CompareVersions turns both strings into three
 * numbers through ReadVersion and compares the arrays.
 */
#include "net/update_rules.h"

#include <array>
#include <cctype>

#include "platform/ascii_text.h"

namespace vorlix {

namespace {

constexpr time_t SECONDS_PER_DAY = 86400;

// A failed conversion counts as different days, which makes a daily check due.
bool IsSameLocalDay(time_t a, time_t b)
{
    struct tm dayA {}, dayB {};
    if (!localtime_r(&a, &dayA) || !localtime_r(&b, &dayB))
        return false;
    return dayA.tm_year == dayB.tm_year && dayA.tm_mon == dayB.tm_mon && dayA.tm_mday == dayB.tm_mday;
}

// The number its leading digits form; more than 18 of them stop there.
int64_t LeadingNumber(const std::string& field)
{
    int64_t number = 0;
    // Eighteen digits keep number * 10 inside int64_t. A field such as "12rc" reads as 12, and
    // "rc1" reads as 0.
    for (size_t i = 0; i < field.size() && i < 18 && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        number = number * 10 + (field[i] - '0');
    return number;
}

std::array<int64_t, 3> ReadVersion(const std::string& version)
{
    std::string text;
    for (char c : TrimBlanks(version))
        if (c != ' ' && c != '\t')
            text += c;
    std::array<std::string, 3> fields;
    size_t count = 0, start = 0;
    while (count < fields.size()) {
        const size_t dot = text.find('.', start);
        fields[count++] = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    std::array<int64_t, 3> numbers{0, 0, 0};
    if (count < fields.size())
        return numbers;
    for (size_t i = 0; i < fields.size(); ++i)
        numbers[i] = fields[i] == "x" ? -1 : LeadingNumber(fields[i]);
    return numbers;
}

}  // namespace

bool IsCheckDue(time_t now, time_t last, int32_t every)
{
    if (every == 0)
        return true;
    if (every < 0)
        return false;
    if (every == 1)
        return !IsSameLocalDay(now, last);
    // Integer division truncates: 47 hours is 1 day, so a check every 2 days is not yet due. A
    // last time in the future gives a negative quotient, which is never due.
    return (now - last) / SECONDS_PER_DAY >= every;
}

int CompareVersions(const std::string& a, const std::string& b)
{
    const std::array<int64_t, 3> first = ReadVersion(a), second = ReadVersion(b);
    if (first == second)
        return 0;
    // std::array compares element by element, so the first differing field decides.
    return first > second ? 1 : -1;
}

}  // namespace vorlix
