/*
 * Checks how indexes of the size and time choice lists map to scan limits: MinSizeOfChoice gives a
 * byte threshold, and TimeFromOfChoice turns a "now" timestamp into the earliest time to include.
 * The time tests run in a fixture that forces a zone with daylight saving and restores the
 * caller's TZ afterwards. This lets midnight, week and month starts be checked across clock
 * changes.
 */
#include "ui/browser/filter_choices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace vorlix {
namespace {

TEST(FilterChoicesTest, SizeOfEveryChoice)
{
    const struct {
        int m_nIndex;
        int64_t m_nBytes;
    } cases[] = {{0, 0}, {1, 1024}, {2, 5120}, {5, 102400}, {7, 1048576}, {13, 104857600},
                 {14, 1024}, {-1, 1024}};
    // Indexes 14 and -1 are both expected to give 1024, the same as index 1, not 0.
    for (const auto& c : cases)
        EXPECT_EQ(MinSizeOfChoice(c.m_nIndex), c.m_nBytes) << "index " << c.m_nIndex;
    EXPECT_STREQ(kSizeChoices[0], "Scan all files");
    EXPECT_STREQ(kSizeChoices[13], "100 MB");
    EXPECT_STREQ(kTimeChoices[6], "This week");
    EXPECT_STREQ(kTimeChoices[8], "All time");
}

// Local times are computed in a zone with daylight saving.
class TimeChoiceTest : public ::testing::Test {
protected:
    // Whether TZ existed is stored apart from its value, so TearDown can unset it instead of
    // setting it to a string.
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        m_strZone = zone ? zone : "";
        m_bHadZone = zone != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // tzset makes the C library reread TZ; without it mktime could keep using the previous
        // zone.
        tzset();
    }
    void TearDown() override
    {
        if (m_bHadZone)
            setenv("TZ", m_strZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Turns a local wall-clock time into a timestamp in the forced zone; tm_isdst -1 lets mktime
    // decide whether summer time applies. From 2024-03-01 00:00 to 2024-03-31 12:00 is 30 days 12
    // hours on the clock but 30 days 11 hours of elapsed seconds.
    static int64_t Local(int year, int month, int day, int hour, int minute)
    {
        tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        return mktime(&local);
    }
    std::string m_strZone;
    bool m_bHadZone = false;
};

TEST_F(TimeChoiceTest, EveryChoice)
{
    const struct {
        const char* m_pszName;
        int m_nIndex;
        int64_t m_now;
        int64_t m_want;
    } cases[] = {
        {"last hour", 0, Local(2024, 5, 15, 10, 30), Local(2024, 5, 15, 9, 30)},
        {"last 8 hours", 3, Local(2024, 5, 15, 10, 30), Local(2024, 5, 15, 2, 30)},
        {"today", 4, Local(2024, 5, 15, 10, 30), Local(2024, 5, 15, 0, 0)},
        {"yesterday", 5, Local(2024, 5, 15, 10, 30), Local(2024, 5, 14, 0, 0)},
        // 2024-05-12 is a Sunday, 2024-05-18 a Saturday.
        {"this week on Sunday", 6, Local(2024, 5, 12, 23, 59), Local(2024, 5, 12, 0, 0)},
        {"this week on Saturday", 6, Local(2024, 5, 18, 8, 0), Local(2024, 5, 12, 0, 0)},
        {"this month", 7, Local(2024, 5, 31, 22, 0), Local(2024, 5, 1, 0, 0)},
        // The month began in winter time: its midnight is not "now" minus whole days.
        {"this month over a clock change", 7, Local(2024, 3, 31, 12, 0), Local(2024, 3, 1, 0, 0)},
        // Summer time began on Sunday 2024-03-31: yesterday and this week still
        // start at a local midnight, not 24 hours per day back.
        {"yesterday over a clock change", 5, Local(2024, 4, 1, 10, 0), Local(2024, 3, 31, 0, 0)},
        {"this week over a clock change", 6, Local(2024, 4, 2, 10, 0), Local(2024, 3, 31, 0, 0)},
        {"all time", 8, Local(2024, 5, 15, 10, 30), 0},
    };
    for (const auto& c : cases) {
        // Preset to -7 so a call that returns true without writing the value is caught.
        int64_t timeFrom = -7;
        ASSERT_TRUE(TimeFromOfChoice(c.m_nIndex, c.m_now, timeFrom)) << c.m_pszName;
        EXPECT_EQ(timeFrom, c.m_want) << c.m_pszName;
    }
}

TEST_F(TimeChoiceTest, IndexOutOfRangeLeavesTheTimeUnset)
{
    // Valid indexes run 0 to 8; each of these must return false and leave the caller's 42
    // untouched.
    for (int index : {-1, 9, 100}) {
        int64_t timeFrom = 42;
        EXPECT_FALSE(TimeFromOfChoice(index, Local(2024, 5, 15, 10, 30), timeFrom));
        EXPECT_EQ(timeFrom, 42);
    }
}

}  // namespace
}  // namespace vorlix
