#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin {

// One scale or mode: its name, the semitones above its root and its place in the order of preference.
struct ScaleTableEntry
{
    std::string name;
    std::vector<int32_t> intervals;  // strictly ascending, the first always 0
    int32_t isMode = 0;              // 1 for a mode, 0 for a scale
    int32_t rank = 0;                // lower is preferred
};

// The 27 scales and modes in table order; candidates of equal preference keep this order.
// Built at load, never changed, so any thread may read it.
extern const std::vector<ScaleTableEntry> kScaleTable;

}  // namespace Dravlin
