#include "editor/musical_time.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace Dravlin {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MusicalTime, BarBeatSixteenthAndTick)
{
    struct Case
    {
        double ppq;
        const char* text;
    } const cases[] = {
        {0, "1  1  1  000"},
        {5.375, "2  2  2  060"},
        {3.999, "1  4  4  119"},
        {8, "3  1  1  000"},
        {100, "26  1  1  000"},
        {4.25, "2  1  2  000"},
        {7.9921875, "2  4  4  116"},
        {1e-7, "1  1  1  000"},
        {5e-324, "1  1  1  000"},
        // Before the project's start every part counts down from 1 and the tick keeps its
        // sign inside its three places.
        {-0.5, "1  1  -1  000"},
        {-4, "0  1  1  000"},
        {-1.5, "1  0  -1  000"},
        {-0.01, "1  1  1  -04"},
        {-0.01125, "1  1  1  -05"},
        {-0.05, "1  1  1  -24"},
        {-5.375, "0  0  0  -60"},
        {-3.999, "1  -2  -2  -119"},
        {-0.0, "1  1  1  000"},
        // The bar stops at the ends of the 32-bit range; the other parts stay exact.
        {8589934584, "2147483647  1  1  000"},
        {8589934588, "2147483647  1  1  000"},
        {1e10, "2147483647  1  1  000"},
        {1e15 + 0.5, "2147483647  1  3  000"},
        {1e300, "2147483647  1  1  000"},
        {DBL_MAX, "2147483647  1  1  000"},
        {-8589934596, "-2147483648  1  1  000"},
        {-8589934600, "-2147483648  1  1  000"},
        {-1e10 - 2.5, "-2147483648  -1  -1  000"},
        {-DBL_MAX, "-2147483648  1  1  000"},
        {kInfinity, "2147483647  1  1  000"},
        {-kInfinity, "-2147483648  1  1  000"},
        {kNaN, "-"},
        {-kNaN, "-"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(formatMusicalTime(c.ppq), c.text) << "ppq " << c.ppq;
        char text[kMusicalTimeCapacity];
        EXPECT_EQ(formatMusicalTime(c.ppq, text, sizeof text), std::strlen(c.text)) << "ppq " << c.ppq;
        EXPECT_STREQ(text, c.text);
    }
}

TEST(MusicalTime, TheTextIsCutToTheBufferGiven)
{
    char text[6];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(formatMusicalTime(-1e10 - 2.5, text, 5), 4u);
    EXPECT_STREQ(text, "-214");
    EXPECT_EQ(text[5], 'x') << "nothing is written beyond the capacity";
    EXPECT_EQ(formatMusicalTime(5.375, text, 1), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(formatMusicalTime(5.375, text, 0), 0u);
    EXPECT_EQ(formatMusicalTime(5.375, nullptr, 64), 0u);
}

}  // namespace
}  // namespace Dravlin
