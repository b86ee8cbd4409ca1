/*
 * Tests IsCheckDue and CompareVersions, each through a table of cases.
 */
#include "net/update_rules.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Builds a time_t from local calendar fields; tm_isdst -1 lets mktime decide whether summer time
// applies.
time_t LocalTime(int year, int month, int day, int hour, int minute)
{
    struct tm when {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_isdst = -1;
    return mktime(&when);
}

TEST(UpdateRulesTest, CheckIsDueByInterval)
{
    // Calendar days are the local zone's.
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the TZ setting take effect for mktime and later local-time conversions.
    tzset();
    const time_t last = LocalTime(2024, 3, 20, 12, 0);
    const time_t hour = 3600, day = 86400;
    // The two one-day cases show that days are counted by calendar date: 23 hours 58 minutes on
    // the same date is not due, but 2 minutes across midnight is. An interval of 0 is always due
    // and -1 never; a now of 0 is not due, while a last check of 0 is.
    const struct {
        time_t m_now;
        time_t m_last;
        int32_t m_nEvery;
        bool m_bDue;
    } kCases[] = {
        {last + 6 * day + 23 * hour, last, 7, false},
        {last + 7 * day, last, 7, true},
        {last + 1, last, 0, true},
        {last + 365 * day, last, -1, false},
        {LocalTime(2024, 3, 20, 23, 59), LocalTime(2024, 3, 20, 0, 1), 1, false},
        {LocalTime(2024, 3, 21, 0, 1), LocalTime(2024, 3, 20, 23, 59), 1, true},
        {last + day, last, 2, false},
        {last + 2 * day, last, 2, true},
        {0, 0, 7, false},
        {last, 0, 7, true},  // never checked
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsCheckDue(c.m_now, c.m_last, c.m_nEvery), c.m_bDue)
            << c.m_now << " " << c.m_last << " every " << c.m_nEvery;
    // Restores the default zone for later tests.
    unsetenv("TZ");
    tzset();
}

TEST(UpdateRulesTest, CompareVersions)
{
    const struct {
        const char* m_pszA;
        const char* m_pszB;
        int m_nResult;
    } kCases[] = {
        {"3.1.10", "3.1.2", 1},
        {"3.1.2", "3.1.2", 0},
        {"3.1.2", "3.2.0", -1},
        {"4.0.0", "3.9.9", 1},
        {"3.2", "0.0.1", -1},     // two fields read as 0.0.0
        {"3.2", "0.0.0", 0},
        {"3.1.x", "3.1.0", -1},   // "x" is -1
        {" 3 . 1 . 10 ", "3.1.9", 1},
        {"3.1.2.9", "3.1.2", 0},  // a fourth field is ignored
        {"3.1.2beta", "3.1.2", 0},
        {"3.1.b2", "3.1.0", 0},   // no leading digits: 0
        {"", "0.0.0", 0},
        {"99999999999999999999.0.0", "1.0.0", 1},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(CompareVersions(c.m_pszA, c.m_pszB), c.m_nResult) << c.m_pszA << " vs " << c.m_pszB;
        // Swapping the arguments must negate the result.
        EXPECT_EQ(CompareVersions(c.m_pszB, c.m_pszA), -c.m_nResult) << c.m_pszB << " vs " << c.m_pszA;
    }
}

}  // namespace
}  // namespace vorlix
