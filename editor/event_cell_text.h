#pragma once

#include "recording/recorded_event.h"

#include <cstddef>
#include <cstdint>

namespace Dravlin {

// One cell's text of the event table, held in place so that drawing a cell allocates nothing.
struct EventCellText
{
    static constexpr size_t kCapacity = 64;
    char text[kCapacity] = {};

    const char* c_str() const { return text; }
};

// What the event table shows for an event in a column: 0 the musical time, 1 the kind's
// name, 2 the channel 1..16, 3 the note name, 4 the value byte; "-" where the kind has no
// such thing, "" for a column beyond the table's. A malformed message shows what its bytes
// decode to (no bytes: "Other"; a missing data byte counts as 0).
EventCellText eventCellText(const RecordedEvent& event, int32_t column);

}  // namespace Dravlin
