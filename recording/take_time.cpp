#include "recording/take_time.h"

#include "platform/clock.h"

#include <iomanip>
#include <sstream>

namespace Dravlin {

std::string formatTakeTime(int64_t startTime)
{
    const int64_t seconds = startTime / 1000;  // cut toward zero: milliseconds are dropped
    std::tm local{};
    if (!Platform::toLocalTime(seconds, local))
        return {};
    std::ostringstream text;  // takes the global locale at construction
    text << std::put_time(&local, "%I:%M:%S %p");
    return text.str();
}

}  // namespace Dravlin
