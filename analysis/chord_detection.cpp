#include "analysis/chord_table.h"
#include "analysis/held_notes.h"
#include "analysis/note_state.h"

#include <algorithm>

namespace Dravlin {
namespace {

constexpr int32_t kMinor7 = 7;
constexpr int32_t kMajor6 = 9;

// Keeps out ascending and free of duplicates; no allocation while out has spare capacity.
void insertSorted(std::vector<int32_t>& out, int32_t value)
{
    // Ascending input, the usual case, appends without a search.
    if (out.empty() || value > out.back())
    {
        out.push_back(value);
        return;
    }
    const auto at = std::lower_bound(out.begin(), out.end(), value);
    if (at == out.end() || *at != value)
        out.insert(at, value);
}

}  // namespace

void NoteState::uniquePitchClasses(const std::vector<int32_t>& notes, std::vector<int32_t>& out)
{
    out.clear();
    for (const int32_t note : notes)
        insertSorted(out, note % 12);
}

void NoteState::intervalsFromRotation(const std::vector<int32_t>& pitchClasses, size_t index,
                                      std::vector<int32_t>& out)
{
    out.clear();
    const size_t count = pitchClasses.size();
    if (index >= count)
        return;
    // From the root upward, then the classes below it wrapped round: ascending for sorted input.
    const int32_t root = pitchClasses[index];
    for (size_t j = index; j < count; ++j)
        insertSorted(out, (pitchClasses[j] - root + 12) % 12);
    for (size_t j = 0; j < index; ++j)
        insertSorted(out, (pitchClasses[j] - root + 12) % 12);
}

ChordResult NoteState::detectChord(const NoteFlags& flags)
{
    ChordResult result;

    heldNotes.clear();
    forEachHeldNote(flags, [this](int32_t note) { heldNotes.push_back(note); });
    if (heldNotes.empty())
        return result;

    const int32_t lowest = heldNotes.front();
    if (heldNotes.size() == 1)
    {
        result.root = pitchClassOf(lowest);
        result.frequency = noteToFrequency(lowest);
        result.octave = octaveOf(lowest);
        return result;
    }

    uniquePitchClasses(heldNotes, pitchClasses);

    matches.clear();
    // Every rotation has as many intervals as there are pitch classes, so sizes no row has
    // cannot match and need no rotations.
    const size_t count = pitchClasses.size();
    const bool anyRowOfThisSize =
        std::any_of(kChordTable.begin(), kChordTable.end(),
                    [count](const ChordTableEntry& row) { return row.intervals.size() == count; });
    for (size_t i = 0; anyRowOfThisSize && i < count; ++i)
    {
        intervalsFromRotation(pitchClasses, i, intervals);
        for (const ChordTableEntry& row : kChordTable)
        {
            if (row.intervals == intervals)
                matches.push_back(ChordMatch{pitchClasses[i], row.type, row.priority});
        }
    }
    if (matches.empty())
        return result;

    int32_t bestPriority = matches.front().priority;
    for (const ChordMatch& match : matches)
        bestPriority = std::max(bestPriority, match.priority);
    const int32_t bass = pitchClassOf(lowest);

    // The bass decides only between readings of equal priority; otherwise the first one wins.
    const ChordMatch* chosen = nullptr;
    for (const ChordMatch& match : matches)
    {
        if (match.priority == bestPriority && match.root == bass)
        {
            chosen = &match;
            break;
        }
    }
    if (chosen == nullptr)
    {
        for (const ChordMatch& match : matches)
        {
            if (match.priority == bestPriority)
            {
                chosen = &match;
                break;
            }
        }
    }

    result.root = chosen->root;
    result.type = chosen->type;
    // A Minor 7 on r holds the notes of a Major 6 on r + 3; with that note in the bass the
    // Major 6 reading is what a player means, although it ranks lower.
    if (result.type == kMinor7 && (result.root + 3) % 12 == bass)
    {
        result.type = kMajor6;
        result.root = bass;
    }
    result.bass = bass;
    result.frequency = noteToFrequency(lowest);
    result.octave = octaveOf(lowest);
    return result;
}

ChordResult NoteState::currentChord()
{
    return detectChord(held);
}

}  // namespace Dravlin
