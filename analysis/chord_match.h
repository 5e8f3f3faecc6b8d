#pragma once

#include <cstdint>

namespace Dravlin {

// One chord-table row that matched a rotation of the held pitch classes.
struct ChordMatch
{
    int32_t root = 0;      // pitch class the matching rotation was rooted on
    int32_t type = 0;      // chord type 1..18
    int32_t priority = 0;  // copied from the table row
};

}  // namespace Dravlin
