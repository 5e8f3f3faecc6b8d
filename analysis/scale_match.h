#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin {

// One scale or mode that contains every held pitch class; a plain value the views keep copies of.
struct ScaleMatch
{
    std::string name;
    int32_t isMode = 0;
    int32_t root = 0;                       // pitch class 0..11, always one of the held ones
    int32_t scaleSize = 0;                  // notes in the scale, 5..12
    int32_t heldCount = 0;                  // distinct held pitch classes
    std::vector<int32_t> heldPitchClasses;  // distinct, ascending
    std::vector<int32_t> scaleNotes;        // from the root in interval order, not sorted
};

}  // namespace Dravlin
