#pragma once

#include "recording/event_bytes.h"

#include <cstdint>

namespace Dravlin {

// One recorded MIDI message with where it happened in the project.
struct RecordedEvent
{
    EventBytes bytes;       // raw message, status byte first
    int64_t samplePos = 0;  // project time in samples of the block plus the event's offset
    double tempo = 0.0;     // beats per minute when recorded
    double ppq = 0.0;       // quarter notes from the project start
};

static_assert(sizeof(RecordedEvent) == 40, "a recorded channel message costs 40 bytes and no heap block");

}  // namespace Dravlin
