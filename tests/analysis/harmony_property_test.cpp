// Every set of pitch classes, each in several voicings, checked against what any answer must satisfy.
#include "analysis/chord_table.h"
#include "analysis/note_state.h"
#include "analysis/scale_candidate.h"
#include "analysis/scale_table.h"
#include "tests/analysis/held_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

constexpr uint32_t kAllSets = 1u << 12;

std::vector<int> classesOf(uint32_t set)
{
    std::vector<int> out;
    for (int pc = 0; pc < 12; ++pc)
        if ((set >> pc) & 1u)
            out.push_back(pc);
    return out;
}

// Different voicings of one set: they differ in the lowest note, in doubling and in spread.
std::vector<std::vector<int>> voicingsOf(uint32_t set)
{
    const std::vector<int> pcs = classesOf(set);
    std::vector<std::vector<int>> out;
    if (pcs.empty())
        return {{}};

    std::vector<int> close;
    for (int pc : pcs)
        close.push_back(60 + pc);
    out.push_back(close);

    // Highest class in the bass, the rest spread over two octaves above it.
    std::vector<int> open{24 + pcs.back()};
    for (size_t i = 0; i + 1 < pcs.size(); ++i)
        open.push_back(48 + pcs[i] + 12 * static_cast<int>(i % 2));
    out.push_back(open);

    // Every class in two octaves, lowest in the bottom octave.
    std::vector<int> doubled;
    for (int pc : pcs)
    {
        doubled.push_back(pc);
        doubled.push_back(pc + 108);
    }
    out.push_back(doubled);
    return out;
}

uint32_t maskOf(const std::vector<int32_t>& intervals, int32_t root)
{
    uint32_t mask = 0;
    for (int32_t interval : intervals)
        mask |= 1u << ((root + interval) % 12);
    return mask;
}

struct Held
{
    uint32_t set = 0;
    int lowest = -1;
    size_t noteCount = 0;
};

Held describe(const std::vector<int>& notes)
{
    Held h;
    h.noteCount = notes.size();
    for (int note : notes)
    {
        h.set |= 1u << (note % 12);
        if (h.lowest < 0 || note < h.lowest)
            h.lowest = note;
    }
    return h;
}

void expectNoChordAndNoNote(const ChordResult& r)
{
    EXPECT_EQ(r.root, -1);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.bass, -1);
    EXPECT_EQ(r.frequency, 0.0f);
    EXPECT_EQ(r.octave, 0);
}

void checkChord(const ChordResult& r, const Held& h)
{
    if (h.noteCount == 0)
    {
        expectNoChordAndNoNote(r);
        return;
    }
    if (h.noteCount == 1)
    {
        EXPECT_EQ(r.root, h.lowest % 12);
        EXPECT_EQ(r.type, 0);
        EXPECT_EQ(r.bass, -1);
        EXPECT_EQ(r.frequency, noteToFrequency(h.lowest));
        EXPECT_EQ(r.octave, octaveOf(h.lowest));
        return;
    }

    // Every (root, row) whose notes are exactly the held set.
    struct Reading
    {
        int32_t root;
        const ChordTableEntry* row;
    };
    std::vector<Reading> readings;
    int32_t best = -1;
    for (int32_t root : classesOf(h.set))
        for (const ChordTableEntry& row : kChordTable)
            if (maskOf(row.intervals, root) == h.set)
            {
                readings.push_back({root, &row});
                best = std::max(best, row.priority);
            }

    if (readings.empty())
    {
        expectNoChordAndNoNote(r);
        return;
    }

    const int32_t bass = h.lowest % 12;
    ASSERT_GE(r.type, 1);
    ASSERT_LE(r.type, 18);
    const ChordTableEntry& chosen = kChordTable[static_cast<size_t>(r.type - 1)];
    ASSERT_EQ(chosen.type, r.type);
    ASSERT_TRUE((h.set >> r.root) & 1u) << "root " << r.root << " is not held";
    EXPECT_EQ(maskOf(chosen.intervals, r.root), h.set) << "type " << r.type << " on " << r.root;
    EXPECT_EQ(r.bass, bass);
    EXPECT_EQ(r.frequency, noteToFrequency(h.lowest));
    EXPECT_EQ(r.octave, octaveOf(h.lowest));

    const bool bestOnBass = std::any_of(readings.begin(), readings.end(), [&](const Reading& x) {
        return x.row->priority == best && x.root == bass;
    });
    const bool minor7AboveBass = std::any_of(readings.begin(), readings.end(), [&](const Reading& x) {
        return x.row->priority == best && x.row->type == 7 && (x.root + 3) % 12 == bass;
    });
    if (r.type == 9 && minor7AboveBass && !bestOnBass)
    {
        EXPECT_EQ(r.root, bass);  // Minor 7 reported as the Major 6 on its bass
        return;
    }
    EXPECT_FALSE(r.type == 7 && (r.root + 3) % 12 == bass) << "Minor 7 above its Major 6 bass";
    EXPECT_EQ(chosen.priority, best);
    if (bestOnBass)
    {
        EXPECT_EQ(r.root, bass);
    }
    else
    {
        // Without a best reading on the bass, the one on the lowest root is taken.
        int32_t firstRoot = 12;
        for (const Reading& x : readings)
            if (x.row->priority == best)
                firstRoot = std::min(firstRoot, x.root);
        EXPECT_EQ(r.root, firstRoot);
    }
}

ScaleCandidate candidateOf(const ScaleTableEntry& row, int32_t root, const std::vector<int32_t>& held)
{
    ScaleCandidate c;
    c.scale = &row;
    c.root = root;
    c.heldCount = static_cast<int32_t>(held.size());
    c.scaleSize = static_cast<int32_t>(row.intervals.size());
    c.heldPitchClasses = held;
    return c;
}

void checkScales(const std::vector<ScaleMatch>& rows, const Held& h)
{
    if (h.noteCount == 0)
    {
        EXPECT_TRUE(rows.empty());
        return;
    }
    ASSERT_GE(rows.size(), 1u);
    ASSERT_LE(rows.size(), 4u);

    std::vector<int32_t> held;
    for (int pc : classesOf(h.set))
        held.push_back(pc);
    const int32_t lowestPitchClass = h.lowest % 12;

    // Each row as the candidate it came from, with its place in table order.
    std::vector<ScaleCandidate> chosen;
    std::vector<size_t> chosenIndex;
    for (const ScaleMatch& m : rows)
    {
        const auto it = std::find_if(kScaleTable.begin(), kScaleTable.end(),
                                     [&m](const ScaleTableEntry& e) { return e.name == m.name; });
        ASSERT_NE(it, kScaleTable.end()) << m.name;
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.isMode, it->isMode);
        EXPECT_EQ(m.scaleSize, static_cast<int32_t>(it->intervals.size()));
        EXPECT_EQ(m.heldCount, static_cast<int32_t>(held.size()));
        EXPECT_EQ(m.heldPitchClasses, held);
        ASSERT_TRUE((h.set >> m.root) & 1u) << "root " << m.root << " is not held";
        ASSERT_EQ(m.scaleNotes.size(), it->intervals.size());
        for (size_t i = 0; i < m.scaleNotes.size(); ++i)
            EXPECT_EQ(m.scaleNotes[i], (m.root + it->intervals[i]) % 12);
        for (int32_t pc : held)
            EXPECT_NE(std::find(m.scaleNotes.begin(), m.scaleNotes.end(), pc), m.scaleNotes.end())
                << "held " << pc << " not in the scale";
        chosen.push_back(candidateOf(*it, m.root, held));
        chosenIndex.push_back(static_cast<size_t>(it - kScaleTable.begin()));
    }

    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_NE(rows[i].name, rows[j].name);
    for (size_t i = 1; i < chosen.size(); ++i)
        EXPECT_FALSE(scaleCandidateLess(chosen[i], chosen[i - 1], lowestPitchClass))
            << rows[i].name << " should not follow " << rows[i - 1].name;

    // No candidate that was free to be taken may be better than, or tie ahead of, the row chosen.
    for (size_t rowIndex = 0; rowIndex < kScaleTable.size(); ++rowIndex)
    {
        const ScaleTableEntry& row = kScaleTable[rowIndex];
        for (int32_t root : held)
        {
            if ((h.set & ~maskOf(row.intervals, root)) != 0)
                continue;
            const ScaleCandidate c = candidateOf(row, root, held);
            size_t i = 0;
            while (i < rows.size() && rows[i].name != row.name)
            {
                const bool better = scaleCandidateLess(c, chosen[i], lowestPitchClass);
                const bool tiesAhead =
                    !scaleCandidateLess(chosen[i], c, lowestPitchClass)
                    && (rowIndex < chosenIndex[i] || (rowIndex == chosenIndex[i] && root < chosen[i].root));
                EXPECT_FALSE(better || tiesAhead)
                    << row.name << " on " << root << " passed over for " << rows[i].name;
                ++i;
            }
            if (i < rows.size())
            {
                const bool tiesAhead =
                    !scaleCandidateLess(chosen[i], c, lowestPitchClass) && root < chosen[i].root;
                EXPECT_FALSE(scaleCandidateLess(c, chosen[i], lowestPitchClass) || tiesAhead)
                    << row.name << " on " << root << " would be the better row of its name";
            }
            else
            {
                EXPECT_EQ(rows.size(), 4u) << row.name << " on " << root << " missing from a short list";
            }
        }
    }
}

TEST(HarmonyProperties, ChordOfEveryPitchClassSet)
{
    NoteState state;
    for (uint32_t set = 0; set < kAllSets; ++set)
    {
        for (const std::vector<int>& notes : voicingsOf(set))
        {
            SCOPED_TRACE("set " + std::to_string(set) + " lowest "
                         + (notes.empty() ? "-" : std::to_string(notes.front())));
            checkChord(state.detectChord(heldFlags(notes)), describe(notes));
            if (HasFatalFailure() || HasFailure())
                return;
        }
    }
}

// The chord depends on the pitch classes and the bass only, not on spread or doubling.
TEST(HarmonyProperties, ChordIgnoresDoublingAndSpread)
{
    NoteState state;
    for (uint32_t set = 0; set < kAllSets; ++set)
    {
        const std::vector<int> pcs = classesOf(set);
        if (pcs.size() < 2)
            continue;
        const std::vector<std::vector<int>> voicings = voicingsOf(set);
        const ChordResult close = state.detectChord(heldFlags(voicings[0]));
        const ChordResult doubled = state.detectChord(heldFlags(voicings[2]));
        ASSERT_EQ(close.root, doubled.root) << "set " << set;
        ASSERT_EQ(close.type, doubled.type) << "set " << set;
        ASSERT_EQ(close.bass, doubled.bass) << "set " << set;
    }
}

TEST(HarmonyProperties, ScalesOfEveryPitchClassSet)
{
    for (uint32_t set = 0; set < kAllSets; ++set)
    {
        for (const std::vector<int>& notes : voicingsOf(set))
        {
            SCOPED_TRACE("set " + std::to_string(set) + " lowest "
                         + (notes.empty() ? "-" : std::to_string(notes.front())));
            checkScales(NoteState::detectScales(heldFlags(notes)), describe(notes));
            if (HasFailure())
                return;
        }
    }
}

TEST(HarmonyProperties, ScalesIgnoreDoublingAndSpread)
{
    for (uint32_t set = 1; set < kAllSets; ++set)
    {
        const std::vector<std::vector<int>> voicings = voicingsOf(set);
        const std::vector<ScaleMatch> close = NoteState::detectScales(heldFlags(voicings[0]));
        const std::vector<ScaleMatch> doubled = NoteState::detectScales(heldFlags(voicings[2]));
        ASSERT_EQ(close.size(), doubled.size()) << "set " << set;
        for (size_t i = 0; i < close.size(); ++i)
        {
            ASSERT_EQ(close[i].name, doubled[i].name) << "set " << set;
            ASSERT_EQ(close[i].root, doubled[i].root) << "set " << set;
            ASSERT_EQ(close[i].scaleNotes, doubled[i].scaleNotes) << "set " << set;
        }
    }
}

}  // namespace
}  // namespace Dravlin
