#pragma once

#include <cstdint>

namespace Dravlin {

// The colour class a chord is shown in.
enum ChordQuality : int32_t
{
    kQualityMajor = 0,
    kQualityMinor = 1,
    kQualityDiminished = 2,
    kQualityDominantSeventh = 3,
    kQualityAugmented = 4,
    kQualityOther = 5,
};

}  // namespace Dravlin
