#pragma once

#include <cstdint>
#include <ctime>

namespace Dravlin::Platform {

// Wall-clock time (UTC) in milliseconds since 1970, cut toward zero.
int64_t currentTimeMillis();

// Seconds since 1970 to the machine's local time; false when the system cannot convert it.
bool toLocalTime(int64_t secondsSince1970, std::tm& out);

}  // namespace Dravlin::Platform
