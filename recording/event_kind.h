#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Dravlin {

// What a recorded message is, decoded from its status byte (shown by the event table).
enum EventKind : int32_t
{
    NoteOn = 0,
    NoteOff = 1,
    PolyPressure = 2,
    ControlChange = 3,
    ProgramChange = 4,
    ChannelPressure = 5,
    PitchBend = 6,
    System = 7,
    AllNotesOff = 8,
    Other = 9,
};

struct DecodedEvent
{
    int32_t kind = Other;
    uint8_t channel = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// A missing second or third byte counts as 0; no bytes at all are Other.
DecodedEvent decodeEventKind(const std::vector<uint8_t>& bytes);
// The same for count bytes in place (a recorded event's EventBytes), without copying them.
DecodedEvent decodeEventKind(const uint8_t* bytes, size_t count);

}  // namespace Dravlin
