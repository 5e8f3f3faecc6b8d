#pragma once

#include "recording/take_events.h"

#include <cstdint>

namespace Dravlin {

// One uninterrupted stretch of recording. startTime 0 marks an empty slot; otherwise it is
// the take's identifier in messages (milliseconds since 1970, UTC).
struct Take
{
    int64_t startTime = 0;
    float sampleRate = 0.0f;
    TakeEvents events;
};

// One row of the take list.
struct TakeSummary
{
    int64_t startTime = 0;
    int64_t eventCount = 0;  // start-of-take messages included
    double seconds = 0.0;
};

}  // namespace Dravlin
