#pragma once

#include <cstdint>
#include <string>

namespace Dravlin {

// A take's start (milliseconds since 1970) as local time of day, "hh:mm:ss AM", formatted
// with the global locale. Empty when the time cannot be converted.
std::string formatTakeTime(int64_t startTime);

}  // namespace Dravlin
