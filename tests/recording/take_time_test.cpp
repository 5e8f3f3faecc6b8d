#include "recording/take_time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale>

namespace Dravlin {
namespace {

// The test binary runs with TZ=UTC; make sure of it and of the classic locale.
class TakeTime : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        std::locale::global(std::locale::classic());
    }
};

TEST_F(TakeTime, FormatsLocalTimeOnTheTwelveHourClock)
{
    struct Case
    {
        int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "12:00:00 AM"},
        {999, "12:00:00 AM"},  // milliseconds are dropped, not rounded
        {1000, "12:00:01 AM"},
        {(12 * 3600 + 34 * 60 + 56) * 1000LL + 500, "12:34:56 PM"},
        {(13 * 3600 + 5 * 60 + 7) * 1000LL, "01:05:07 PM"},
        {(23 * 3600 + 59 * 60 + 59) * 1000LL, "11:59:59 PM"},
        {1798800000000LL, "10:40:00 AM"},  // 2027-01-01 10:40 UTC
        {-1000, "11:59:59 PM"},            // before 1970 still converts
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTakeTime(c.ms), c.text) << c.ms;
}

TEST_F(TakeTime, FollowsTheMachinesTimeZone)
{
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_EQ(formatTakeTime(0), "07:00:00 PM");
}

}  // namespace
}  // namespace Dravlin
