#pragma once

#include <cstdint>
#include <vector>

namespace Dravlin {

// One chord template: the semitones above the root and how strongly the reading is preferred.
struct ChordTableEntry
{
    int32_t type = 0;                // 1..18
    std::vector<int32_t> intervals;  // strictly ascending, the first always 0
    int32_t priority = 0;            // among matching rows the highest wins
};

// The 18 chord types in type order (row i holds type i + 1). Built at load, never changed,
// so any thread may read it.
extern const std::vector<ChordTableEntry> kChordTable;

}  // namespace Dravlin
