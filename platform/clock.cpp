#include "platform/clock.h"

#include <chrono>
#include <limits>

namespace Dravlin::Platform {

int64_t currentTimeMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool toLocalTime(int64_t secondsSince1970, std::tm& out)
{
    if (secondsSince1970 < std::numeric_limits<std::time_t>::min()
        || secondsSince1970 > std::numeric_limits<std::time_t>::max())
        return false;
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
#if defined(_WIN32)
    return localtime_s(&out, &seconds) == 0;
#else
    return localtime_r(&seconds, &out) != nullptr;
#endif
}

}  // namespace Dravlin::Platform
