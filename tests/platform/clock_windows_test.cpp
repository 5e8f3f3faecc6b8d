#include "platform/clock.h"

#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

namespace Dravlin::Platform {
namespace {

// The program runs in New York's zone (see CMakeLists.txt). The C runtime would read TZ in its
// own syntax before asking the system, so TZ goes: a Windows machine normally has none.
TEST(LocalTime, FollowsTheSystemsTimeZoneAndItsSummerTime)
{
    Testing::ScopedTimeZone systemZone(std::nullopt);
    TIME_ZONE_INFORMATION zone{};
    ASSERT_NE(GetTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID);
    ASSERT_EQ(zone.Bias, 5 * 60) << "the system's zone is not New York's";

    const struct
    {
        int64_t seconds;
        int year, month, day, hour, minute, second;
        bool summer;
    } cases[] = {
        {0, 1969, 12, 31, 19, 0, 0, false},
        {1678604399, 2023, 3, 12, 1, 59, 59, false},  // the last second before summer time
        {1678604400, 2023, 3, 12, 3, 0, 0, true},
        {1688212800, 2023, 7, 1, 8, 0, 0, true},
        {1699163999, 2023, 11, 5, 1, 59, 59, true},  // the last second of summer time
        {1699164000, 2023, 11, 5, 1, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        std::tm local{};
        ASSERT_TRUE(toLocalTime(c.seconds, local));
        EXPECT_EQ(local.tm_year + 1900, c.year);
        EXPECT_EQ(local.tm_mon + 1, c.month);
        EXPECT_EQ(local.tm_mday, c.day);
        EXPECT_EQ(local.tm_hour, c.hour);
        EXPECT_EQ(local.tm_min, c.minute);
        EXPECT_EQ(local.tm_sec, c.second);
        EXPECT_EQ(local.tm_isdst > 0, c.summer);
    }
}

// The C runtime on Windows converts from 1970 to the end of the year 3000 only.
TEST(LocalTime, FalseOutsideWhatTheSystemConverts)
{
    Testing::ScopedTimeZone utc("UTC");
    const struct
    {
        int64_t seconds;
        bool converts;
    } cases[] = {
        {-1, false},  // 1969-12-31 23:59:59
        {0, true},
        {32535215999, true},  // 3000-12-31 23:59:59
        {100000000000, false},
        {INT64_MIN, false},
        {INT64_MAX, false},
    };
    for (const auto& c : cases)
    {
        std::tm local{};
        EXPECT_EQ(toLocalTime(c.seconds, local), c.converts) << c.seconds;
    }
}

}  // namespace
}  // namespace Dravlin::Platform
