#include "recording/take_time.h"

#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>

namespace Dravlin {
namespace {

// The test binary runs with TZ=UTC; make sure of it and of the classic locale.
class TakeTime : public testing::Test
{
protected:
    void SetUp() override { std::locale::global(std::locale::classic()); }

    Testing::ScopedTimeZone utc{"UTC"};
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
#if defined(_WIN32)
        {-1000, ""},  // the C runtime on Windows converts no time before 1970
#else
        {-1000, "11:59:59 PM"},  // before 1970 still converts
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTakeTime(c.ms), c.text) << c.ms;
}

TEST_F(TakeTime, FollowsTheMachinesTimeZone)
{
    const struct
    {
        const char* zone;
        int64_t ms;
        const char* text;
    } cases[] = {
        {"EST5", 0, "07:00:00 PM"},
        {"JST-9", 999, "09:00:00 AM"},
        {"EST5EDT", 1798800000000LL, "05:40:00 AM"},  // January: standard time
        {"EST5EDT", 1688212800000LL, "08:00:00 AM"},  // 2023-07-01 12:00 UTC: summer time
    };
    for (const auto& c : cases)
    {
        Testing::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(formatTakeTime(c.ms), c.text) << c.zone << " " << c.ms;
    }
}

}  // namespace
}  // namespace Dravlin
