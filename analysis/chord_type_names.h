#pragma once

#include "analysis/chord_quality.h"

#include <cstdint>
#include <string>

namespace Dravlin {

// The name a chord type 1..18 is shown under ("Minor 7"); "" for any other value.
std::string chordTypeName(int32_t type);

// The colour class of a chord type; kQualityOther for any value that is no chord type.
ChordQuality chordTypeQuality(int32_t type);

}  // namespace Dravlin
