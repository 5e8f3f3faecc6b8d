#pragma once

#include "analysis/scale_table.h"

#include <cstdint>
#include <vector>

namespace Dravlin {

// A scale row under one held root that contains every held pitch class; working record of
// scale detection, kept only for the length of one call.
struct ScaleCandidate
{
    const ScaleTableEntry* scale = nullptr;  // a row of kScaleTable, never null once built
    int32_t root = 0;
    int32_t heldCount = 0;
    int32_t scaleSize = 0;
    std::vector<int32_t> heldPitchClasses;
    std::vector<int32_t> scaleNotes;
};

// Order of preference: lower rank, then fewer notes, then rooted on the lowest held pitch class.
// Candidates that tie are equal here; the caller's stable sort keeps them in table order.
bool scaleCandidateLess(const ScaleCandidate& a, const ScaleCandidate& b, int32_t lowestPitchClass);

}  // namespace Dravlin
