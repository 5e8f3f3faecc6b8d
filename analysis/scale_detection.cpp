#include "analysis/held_notes.h"
#include "analysis/note_state.h"
#include "analysis/scale_candidate.h"
#include "analysis/scale_table.h"

#include <algorithm>
#include <array>

namespace Dravlin {
namespace {

constexpr size_t kMaxScaleMatches = 4;

uint32_t pitchClassBit(int32_t pitchClass)
{
    return uint32_t{1} << static_cast<uint32_t>(pitchClass);
}

// For each row, its pitch classes on each root 0..11 (bit n for pitch class n); worked out
// once from the table.
using RootMasks = std::array<uint32_t, 12>;

const std::vector<RootMasks>& rowMasks()
{
    static const std::vector<RootMasks> masks = [] {
        std::vector<RootMasks> out(kScaleTable.size());
        for (size_t row = 0; row < kScaleTable.size(); ++row)
        {
            for (int32_t root = 0; root < 12; ++root)
            {
                uint32_t mask = 0;
                for (const int32_t interval : kScaleTable[row].intervals)
                    mask |= pitchClassBit((root + interval) % 12);
                out[row][static_cast<size_t>(root)] = mask;
            }
        }
        return out;
    }();
    return masks;
}

}  // namespace

std::vector<ScaleMatch> NoteState::detectScales(const NoteFlags& flags)
{
    std::vector<ScaleMatch> result;
    int32_t lowestNote = -1;
    uint32_t heldMask = 0;
    forEachHeldNote(flags, [&lowestNote, &heldMask](int32_t note) {
        if (lowestNote < 0)
            lowestNote = note;
        heldMask |= pitchClassBit(pitchClassOf(note));
    });
    if (lowestNote < 0)
        return result;
    const int32_t lowestPitchClass = pitchClassOf(lowestNote);

    std::vector<int32_t> heldPitchClasses;
    heldPitchClasses.reserve(12);
    for (int32_t pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if ((heldMask & pitchClassBit(pitchClass)) != 0)
            heldPitchClasses.push_back(pitchClass);
    }
    const auto heldCount = static_cast<int32_t>(heldPitchClasses.size());

    const std::vector<RootMasks>& masks = rowMasks();
    const auto fits = [heldMask, &masks](size_t row, int32_t root) {
        return (heldMask & ~masks[row][static_cast<size_t>(root)]) == 0;
    };

    size_t candidateCount = 0;
    for (size_t row = 0; row < kScaleTable.size(); ++row)
        for (const int32_t root : heldPitchClasses)
            candidateCount += fits(row, root) ? 1 : 0;

    std::vector<ScaleCandidate> candidates;
    candidates.reserve(candidateCount);
    for (size_t rowIndex = 0; rowIndex < kScaleTable.size(); ++rowIndex)
    {
        const ScaleTableEntry& row = kScaleTable[rowIndex];
        for (const int32_t root : heldPitchClasses)
        {
            if (!fits(rowIndex, root))
                continue;

            ScaleCandidate candidate;
            candidate.scale = &row;
            candidate.root = root;
            candidate.heldCount = heldCount;
            candidate.scaleSize = static_cast<int32_t>(row.intervals.size());
            candidate.heldPitchClasses = heldPitchClasses;
            candidate.scaleNotes.reserve(row.intervals.size());
            for (const int32_t interval : row.intervals)
                candidate.scaleNotes.push_back((root + interval) % 12);
            candidates.push_back(std::move(candidate));
        }
    }

    result.reserve(std::min(kMaxScaleMatches, candidates.size()));
    // Stable, so that ties stay in table order with roots ascending.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [lowestPitchClass](const ScaleCandidate& a, const ScaleCandidate& b) {
                         return scaleCandidateLess(a, b, lowestPitchClass);
                     });

    for (ScaleCandidate& candidate : candidates)
    {
        if (result.size() == kMaxScaleMatches)
            break;
        const std::string& name = candidate.scale->name;
        const bool taken = std::any_of(result.begin(), result.end(),
                                       [&name](const ScaleMatch& match) { return match.name == name; });
        if (taken)
            continue;

        ScaleMatch match;
        match.name = name;
        match.isMode = candidate.scale->isMode;
        match.root = candidate.root;
        match.scaleSize = candidate.scaleSize;
        match.heldCount = candidate.heldCount;
        match.heldPitchClasses = std::move(candidate.heldPitchClasses);
        match.scaleNotes = std::move(candidate.scaleNotes);
        result.push_back(std::move(match));
    }
    return result;
}

std::vector<ScaleMatch> NoteState::currentScales() const
{
    return detectScales(held);
}

}  // namespace Dravlin
