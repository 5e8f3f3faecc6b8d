#include "analysis/scale_candidate.h"

namespace Dravlin {

bool scaleCandidateLess(const ScaleCandidate& a, const ScaleCandidate& b, int32_t lowestPitchClass)
{
    if (a.scale->rank != b.scale->rank)
        return a.scale->rank < b.scale->rank;
    if (a.scaleSize != b.scaleSize)
        return a.scaleSize < b.scaleSize;
    // Only whether each root is the lowest held pitch class counts, not the roots' values.
    return a.root == lowestPitchClass && b.root != lowestPitchClass;
}

}  // namespace Dravlin
