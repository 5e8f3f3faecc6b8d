#pragma once

#include <cstdint>
#include <vector>

namespace Dravlin {

// One recorded MIDI message with where it happened in the project.
struct RecordedEvent
{
    std::vector<uint8_t> bytes;  // raw message, status byte first
    int64_t samplePos = 0;       // project time in samples of the block plus the event's offset
    double tempo = 0.0;          // beats per minute when recorded
    double ppq = 0.0;            // quarter notes from the project start
};

}  // namespace Dravlin
