#pragma once

#include <cstdint>

namespace Dravlin {

// What chord detection found for one set of held notes.
struct ChordResult
{
    int32_t root = -1;       // root pitch class 0..11, or -1
    int32_t type = 0;        // chord type 1..18, 0 when no chord was found
    int32_t bass = -1;       // pitch class of the lowest note when a chord was found, else -1
    float frequency = 0.0f;  // Hz of the lowest note, 0 when two or more notes form no chord
    int32_t octave = 0;      // octave of the lowest note, 0 when two or more notes form no chord
};

}  // namespace Dravlin
