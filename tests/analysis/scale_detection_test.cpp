#include "analysis/note_state.h"
#include "analysis/scale_candidate.h"
#include "analysis/scale_table.h"
#include "tests/analysis/held_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

struct Row
{
    std::string name;
    int root;
    int scaleSize;
};

struct ScaleCase
{
    std::string what;
    std::vector<int> notes;
    std::vector<Row> rows;
};

std::vector<int32_t> distinctPitchClasses(const std::vector<int>& notes)
{
    std::set<int32_t> classes;
    for (int note : notes)
        classes.insert(note % 12);
    return {classes.begin(), classes.end()};
}

TEST(ScaleDetection, Cases)
{
    const ScaleCase cases[] = {
        {"nothing held", {}, {}},
        {"one note",
         {60},
         {{"Major (Ionian)", 0, 7}, {"Minor (Aeolian)", 0, 7}, {"Dorian", 0, 7}, {"Mixolydian", 0, 7}}},
        {"C major triad",
         {60, 64, 67},
         {{"Major (Ionian)", 0, 7}, {"Minor (Aeolian)", 4, 7}, {"Dorian", 7, 7}, {"Mixolydian", 0, 7}}},
        {"C major triad over E",
         {64, 67, 72},
         {{"Major (Ionian)", 0, 7}, {"Minor (Aeolian)", 4, 7}, {"Dorian", 7, 7}, {"Mixolydian", 0, 7}}},
        {"C fifth: G major is not offered once C major is",
         {60, 67},
         {{"Major (Ionian)", 0, 7}, {"Minor (Aeolian)", 0, 7}, {"Dorian", 0, 7}, {"Mixolydian", 0, 7}}},
        {"the lowest note's class wins over the smaller root",
         {55, 60},
         {{"Major (Ionian)", 7, 7}, {"Minor (Aeolian)", 7, 7}, {"Dorian", 7, 7}, {"Mixolydian", 7, 7}}},
        {"tie between two roots keeps the smaller",
         {60, 62, 64},
         {{"Major (Ionian)", 0, 7}, {"Minor (Aeolian)", 2, 7}, {"Dorian", 2, 7}, {"Mixolydian", 0, 7}}},
        {"semitone",
         {60, 61},
         {{"Major (Ionian)", 1, 7}, {"Phrygian", 0, 7}, {"Lydian", 1, 7}, {"Locrian", 0, 7}}},
        {"augmented: the six-note row first",
         {60, 64, 68},
         {{"Whole Tone", 0, 6},
          {"Aeolian Dominant", 0, 7},
          {"Phrygian Dominant", 0, 7},
          {"Super Locrian", 0, 7}}},
        {"augmented over E: every row rooted on E",
         {64, 68, 72},
         {{"Whole Tone", 4, 6},
          {"Aeolian Dominant", 4, 7},
          {"Phrygian Dominant", 4, 7},
          {"Super Locrian", 4, 7}}},
        {"diminished seventh: eight notes after seven",
         {60, 63, 66, 69},
         {{"Lydian #2", 0, 7},
          {"Dorian #4", 0, 7},
          {"Locrian natural 6", 0, 7},
          {"Half-Whole Diminished", 0, 8}}},
        {"a later row on the lowest class goes before an earlier one",
         {62, 72, 73},
         {{"Enigmatic", 2, 7}, {"Double Harmonic Major", 1, 7}, {"Chromatic", 2, 12}}},
        {"whole-tone set", {60, 62, 64, 66, 68, 70}, {{"Whole Tone", 0, 6}, {"Chromatic", 0, 12}}},
        {"all twelve, lowest E", {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75}, {{"Chromatic", 4, 12}}},
        {"all twelve in two octaves, lowest A",
         {57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 80},
         {{"Chromatic", 9, 12}}},
    };

    NoteState state;
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<ScaleMatch> got = state.detectScales(heldFlags(c.notes));
        ASSERT_EQ(got.size(), c.rows.size());
        const std::vector<int32_t> held = distinctPitchClasses(c.notes);
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(c.rows[i].name);
            EXPECT_EQ(got[i].name, c.rows[i].name);
            EXPECT_EQ(got[i].root, c.rows[i].root);
            EXPECT_EQ(got[i].scaleSize, c.rows[i].scaleSize);
            EXPECT_EQ(got[i].heldCount, static_cast<int32_t>(held.size()));
            EXPECT_EQ(got[i].heldPitchClasses, held);
        }
    }
}

TEST(ScaleDetection, RowContents)
{
    const std::vector<ScaleMatch> got = NoteState::detectScales(heldFlags({60, 64, 67}));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].isMode, 0);
    EXPECT_EQ(got[1].isMode, 0);
    EXPECT_EQ(got[2].isMode, 1);
    EXPECT_EQ(got[3].isMode, 1);
    // From the root in interval order, not sorted.
    EXPECT_EQ(got[1].scaleNotes, (std::vector<int32_t>{4, 6, 7, 9, 11, 0, 2}));
    EXPECT_EQ(got[2].scaleNotes, (std::vector<int32_t>{7, 9, 10, 0, 2, 4, 5}));

    const std::vector<ScaleMatch> chromatic =
        NoteState::detectScales(heldFlags({64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75}));
    ASSERT_EQ(chromatic.size(), 1u);
    EXPECT_EQ(chromatic[0].scaleNotes, (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3}));
    EXPECT_EQ(chromatic[0].heldCount, 12);
}

TEST(ScaleDetection, ReadsOnlyTheFlagsPassedIn)
{
    NoteState state;
    state.setNote(61, 100);
    EXPECT_TRUE(state.detectScales(NoteFlags{}).empty());
    EXPECT_EQ(state.detectScales(heldFlags({60})).front().root, 0);

    const std::vector<ScaleMatch> own = state.currentScales();
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own.front().name, "Major (Ionian)");
    EXPECT_EQ(own.front().root, 1);
}

TEST(ScaleMatch, DefaultIsEmpty)
{
    const ScaleMatch match;
    EXPECT_TRUE(match.name.empty());
    EXPECT_EQ(match.isMode, 0);
    EXPECT_EQ(match.root, 0);
    EXPECT_EQ(match.scaleSize, 0);
    EXPECT_EQ(match.heldCount, 0);
    EXPECT_TRUE(match.heldPitchClasses.empty());
    EXPECT_TRUE(match.scaleNotes.empty());
}

TEST(ScaleCandidateLess, Keys)
{
    const ScaleTableEntry rank0{"a", {}, 0, 0};
    const ScaleTableEntry rank0Other{"b", {}, 1, 0};
    const ScaleTableEntry rank5{"c", {}, 0, 5};

    struct Candidate
    {
        const ScaleTableEntry* scale;
        int32_t root;
        int32_t size;
    };
    struct Case
    {
        std::string what;
        Candidate a;
        Candidate b;
        bool aFirst;
        bool bFirst;
    };
    constexpr int32_t lowest = 4;
    const Case cases[] = {
        {"rank decides over size and root", {&rank0, 1, 12}, {&rank5, lowest, 5}, true, false},
        {"equal rank: fewer notes first", {&rank0, 1, 6}, {&rank0, lowest, 7}, true, false},
        {"equal rank and size: lowest root first", {&rank0, lowest, 7}, {&rank0, 0, 7}, true, false},
        {"the root key also applies across rows", {&rank0Other, lowest, 7}, {&rank0, 0, 7}, true, false},
        {"both on the lowest root tie", {&rank0, lowest, 7}, {&rank0Other, lowest, 7}, false, false},
        {"other roots tie whatever their values", {&rank0, 11, 7}, {&rank0, 0, 7}, false, false},
        {"a candidate does not go before itself", {&rank0, lowest, 7}, {&rank0, lowest, 7}, false, false},
    };
    for (const Case& c : cases)
    {
        ScaleCandidate a;
        a.scale = c.a.scale;
        a.root = c.a.root;
        a.scaleSize = c.a.size;
        ScaleCandidate b;
        b.scale = c.b.scale;
        b.root = c.b.root;
        b.scaleSize = c.b.size;
        EXPECT_EQ(scaleCandidateLess(a, b, lowest), c.aFirst) << c.what;
        EXPECT_EQ(scaleCandidateLess(b, a, lowest), c.bFirst) << c.what;
    }
}

const ScaleTableEntry& row(const std::string& name)
{
    const auto it = std::find_if(kScaleTable.begin(), kScaleTable.end(),
                                 [&name](const ScaleTableEntry& e) { return e.name == name; });
    if (it == kScaleTable.end())
        throw std::runtime_error("no row " + name);
    return *it;
}

// The intervals of a scale when started on its degree'th note (0 = the root).
std::vector<int32_t> modeOf(const std::string& name, size_t degree)
{
    const std::vector<int32_t>& intervals = row(name).intervals;
    std::vector<int32_t> out;
    for (int32_t interval : intervals)
        out.push_back((interval - intervals.at(degree) + 12) % 12);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ScaleTable, NamesModesAndRanks)
{
    struct Expected
    {
        std::string name;
        int32_t isMode;
        int32_t rank;
    };
    const Expected expected[] = {
        {"Major (Ionian)", 0, 0},
        {"Dorian", 1, 2},
        {"Phrygian", 1, 4},
        {"Lydian", 1, 5},
        {"Mixolydian", 1, 3},
        {"Minor (Aeolian)", 0, 1},
        {"Locrian", 1, 6},
        {"Major Pentatonic", 0, 8},
        {"Minor Pentatonic", 0, 7},
        {"Minor (Natural)", 0, 300},
        {"Minor (Harmonic)", 0, 300},
        {"Minor (Melodic)", 0, 300},
        {"Aeolian Dominant", 1, 500},
        {"Phrygian Dominant", 1, 500},
        {"Super Locrian", 1, 500},
        {"Lydian #2", 1, 500},
        {"Ionian #5", 1, 500},
        {"Dorian #4", 1, 500},
        {"Locrian natural 6", 1, 500},
        {"Blues Scale", 0, 500},
        {"Whole Tone", 0, 500},
        {"Half-Whole Diminished", 0, 500},
        {"Whole-Half Diminished", 0, 500},
        {"Hungarian Minor", 0, 500},
        {"Double Harmonic Major", 0, 500},
        {"Enigmatic", 0, 500},
        {"Chromatic", 0, 999},
    };
    ASSERT_EQ(kScaleTable.size(), std::size(expected));
    for (size_t i = 0; i < kScaleTable.size(); ++i)
    {
        EXPECT_EQ(kScaleTable[i].name, expected[i].name);
        EXPECT_EQ(kScaleTable[i].isMode, expected[i].isMode) << expected[i].name;
        EXPECT_EQ(kScaleTable[i].rank, expected[i].rank) << expected[i].name;

        const std::vector<int32_t>& intervals = kScaleTable[i].intervals;
        ASSERT_GE(intervals.size(), 5u);
        EXPECT_EQ(intervals.front(), 0);
        EXPECT_LE(intervals.back(), 11);
        EXPECT_TRUE(std::adjacent_find(intervals.begin(), intervals.end(),
                                       [](int32_t a, int32_t b) { return a >= b; })
                    == intervals.end())
            << expected[i].name;
    }
}

// The intervals checked against how the scales relate to each other, not against a second copy.
TEST(ScaleTable, IntervalsFollowTheirParentScales)
{
    using V = std::vector<int32_t>;
    EXPECT_EQ(row("Major (Ionian)").intervals, (V{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ(modeOf("Major (Ionian)", 1), row("Dorian").intervals);
    EXPECT_EQ(modeOf("Major (Ionian)", 2), row("Phrygian").intervals);
    EXPECT_EQ(modeOf("Major (Ionian)", 3), row("Lydian").intervals);
    EXPECT_EQ(modeOf("Major (Ionian)", 4), row("Mixolydian").intervals);
    EXPECT_EQ(modeOf("Major (Ionian)", 5), row("Minor (Aeolian)").intervals);
    EXPECT_EQ(modeOf("Major (Ionian)", 6), row("Locrian").intervals);
    EXPECT_EQ(row("Minor (Natural)").intervals, row("Minor (Aeolian)").intervals);

    EXPECT_EQ(row("Major Pentatonic").intervals, (V{0, 2, 4, 7, 9}));
    EXPECT_EQ(modeOf("Major Pentatonic", 4), row("Minor Pentatonic").intervals);
    V blues = row("Minor Pentatonic").intervals;
    blues.insert(blues.begin() + 3, 6);
    EXPECT_EQ(row("Blues Scale").intervals, blues);

    V harmonic = row("Minor (Natural)").intervals;
    harmonic[6] = 11;
    EXPECT_EQ(row("Minor (Harmonic)").intervals, harmonic);
    V melodic = harmonic;
    melodic[5] = 9;
    EXPECT_EQ(row("Minor (Melodic)").intervals, melodic);
    EXPECT_EQ(modeOf("Minor (Harmonic)", 1), row("Locrian natural 6").intervals);
    EXPECT_EQ(modeOf("Minor (Harmonic)", 2), row("Ionian #5").intervals);
    EXPECT_EQ(modeOf("Minor (Harmonic)", 3), row("Dorian #4").intervals);
    EXPECT_EQ(modeOf("Minor (Harmonic)", 4), row("Phrygian Dominant").intervals);
    EXPECT_EQ(modeOf("Minor (Harmonic)", 5), row("Lydian #2").intervals);
    EXPECT_EQ(modeOf("Minor (Melodic)", 4), row("Aeolian Dominant").intervals);
    EXPECT_EQ(modeOf("Minor (Melodic)", 6), row("Super Locrian").intervals);

    EXPECT_EQ(row("Double Harmonic Major").intervals, (V{0, 1, 4, 5, 7, 8, 11}));
    EXPECT_EQ(modeOf("Double Harmonic Major", 3), row("Hungarian Minor").intervals);
    EXPECT_EQ(row("Half-Whole Diminished").intervals, (V{0, 1, 3, 4, 6, 7, 9, 10}));
    EXPECT_EQ(modeOf("Half-Whole Diminished", 1), row("Whole-Half Diminished").intervals);
    EXPECT_EQ(row("Whole Tone").intervals, (V{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(row("Enigmatic").intervals, (V{0, 1, 4, 6, 8, 10, 11}));
    EXPECT_EQ(row("Chromatic").intervals, (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace Dravlin
