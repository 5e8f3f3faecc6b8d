#pragma once

#include <cstddef>
#include <string>

namespace Dravlin {

// The text, zero included, never needs more.
constexpr size_t kMusicalTimeCapacity = 64;

// A position in quarter notes as bar, beat, sixteenth and tick, each separated by two blanks
// ("2  2  2  060"): bars of 4 quarter notes whatever the time signature, 4 sixteenths a
// quarter, 120 ticks a sixteenth, every part counted from 1 except the tick, all truncated
// toward zero (a position before 0 gives parts of 1 and below, and a negative tick keeps its
// sign inside its three places: "-05").
//
// A position whose bar lies beyond the 32-bit range shows the bar at that range's end
// (-2147483648 or 2147483647) with the other parts as usual; an infinite one shows as the
// largest finite position of its sign ("2147483647  1  1  000"). A position that is not a
// number has no time and shows "-", as the table's other columns show what an event lacks.
std::string formatMusicalTime(double ppq);

// The same written into out (capacity bytes, cut to fit and always terminated), for drawing
// code that must not allocate. Returns the length written.
size_t formatMusicalTime(double ppq, char* out, size_t capacity);

}  // namespace Dravlin
