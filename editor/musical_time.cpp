#include "editor/musical_time.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace Dravlin {

namespace {

// trunc(x) as an int; x is finite and within a few units of 0 for every part but the bar.
int truncated(double x)
{
    return static_cast<int>(std::trunc(x));
}

// The bar may lie beyond what an int holds: converting such a double would be undefined,
// so it is clamped first.
int saturatedBar(double ppq)
{
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int>(std::clamp(1.0 + std::trunc(ppq / 4.0), low, high));
}

}  // namespace

size_t formatMusicalTime(double ppq, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return 0;
    int written = 0;
    if (std::isnan(ppq))
    {
        written = std::snprintf(out, capacity, "-");
    }
    else
    {
        // fmod of an infinity is not a number; the largest finite value gives the same bar.
        ppq = std::clamp(ppq, -DBL_MAX, DBL_MAX);
        const int bar = saturatedBar(ppq);
        const int beat = 1 + truncated(std::fmod(ppq, 4.0));
        const double f = std::fmod(ppq, 1.0);
        const int sixteenth = 1 + truncated(4.0 * f);
        const int tick = truncated(120.0 * std::fmod(4.0 * f, 1.0));
        written = std::snprintf(out, capacity, "%d  %d  %d  %03d", bar, beat, sixteenth, tick);
    }
    if (written < 0)
    {
        out[0] = '\0';
        return 0;
    }
    return std::min(static_cast<size_t>(written), capacity - 1);
}

std::string formatMusicalTime(double ppq)
{
    char text[kMusicalTimeCapacity];
    const size_t length = formatMusicalTime(ppq, text, sizeof text);
    return std::string(text, length);
}

}  // namespace Dravlin
