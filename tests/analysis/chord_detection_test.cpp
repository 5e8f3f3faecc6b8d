#include "analysis/chord_table.h"
#include "analysis/note_state.h"
#include "tests/analysis/held_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

constexpr int kNone = 0;

struct ChordCase
{
    std::string what;
    std::vector<int> notes;  // ascending
    int root;
    int type;
    int bass;
    bool pitchReported;  // frequency and octave are those of the lowest note, else both 0
};

void expectResult(const ChordResult& r, const ChordCase& c)
{
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.root, c.root);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.bass, c.bass);
    if (c.pitchReported)
    {
        EXPECT_EQ(r.frequency, noteToFrequency(c.notes.front()));
        EXPECT_EQ(r.octave, octaveOf(c.notes.front()));
    }
    else
    {
        EXPECT_EQ(r.frequency, 0.0f);
        EXPECT_EQ(r.octave, 0);
    }
}

const std::vector<ChordCase>& chordCases()
{
    static const std::vector<ChordCase> cases = {
        {"nothing held", {}, -1, kNone, -1, false},
        {"one note, middle of the range", {69}, 9, kNone, -1, true},
        {"one note, lowest", {0}, 0, kNone, -1, true},
        {"one note, highest", {127}, 7, kNone, -1, true},
        {"one pitch class in two octaves", {48, 60}, -1, kNone, -1, false},
        {"major third alone", {60, 64}, -1, kNone, -1, false},
        {"C major", {60, 64, 67}, 0, 11, 0, true},
        {"C major, first inversion", {64, 67, 72}, 0, 11, 4, true},
        {"C major, second inversion", {67, 72, 76}, 0, 11, 7, true},
        {"C major, doubled root and fifth", {48, 60, 64, 67, 79}, 0, 11, 0, true},
        {"C major, bass doubled above", {52, 60, 64, 76, 79}, 0, 11, 4, true},
        {"C major, spread over four octaves", {36, 64, 79}, 0, 11, 0, true},
        {"fifth", {60, 67}, 0, 18, 0, true},
        {"fourth is a fifth on the upper note", {60, 65}, 5, 18, 0, true},
        {"sus2 and sus4 tie, bass on the sus2 root", {60, 62, 67}, 0, 15, 0, true},
        {"sus2 and sus4 tie, bass on the sus4 root", {55, 60, 62}, 7, 16, 7, true},
        {"sus2 and sus4 tie, bass on neither root", {62, 67, 72}, 0, 15, 2, true},
        {"augmented, rooted on the bass C", {60, 64, 68}, 0, 14, 0, true},
        {"augmented, rooted on the bass E", {64, 68, 72}, 4, 14, 4, true},
        {"augmented, rooted on the bass G#", {56, 60, 64}, 8, 14, 8, true},
        {"diminished triad", {60, 63, 66}, 0, 13, 0, true},
        {"diminished triad, first inversion", {63, 66, 72}, 0, 13, 3, true},
        {"Am7 over C is C6", {60, 64, 67, 69}, 0, 9, 0, true},
        {"Am7 in root position", {57, 60, 64, 67}, 9, 7, 9, true},
        {"Am7 over E stays Am7", {64, 67, 69, 72}, 9, 7, 4, true},
        {"Cm7 over Eb is Eb6", {63, 67, 70, 72}, 3, 9, 3, true},
        {"Bbm7 over Db is Db6 (root wraps past B)", {61, 65, 68, 70}, 1, 9, 1, true},
        {"Cm7 in root position", {60, 63, 67, 70}, 0, 7, 0, true},
        {"Cm7 over Bb stays Cm7", {70, 72, 75, 79}, 0, 7, 10, true},
        {"Min7b5 reads as Minor 6 on its third", {60, 63, 66, 70}, 3, 10, 0, true},
        {"diminished seventh", {60, 63, 66, 69}, -1, kNone, -1, false},
        {"all twelve pitch classes", {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}, -1, kNone, -1, false},
        {"13th", {60, 62, 64, 67, 69, 70}, 0, 1, 0, true},
        {"11th", {60, 62, 65, 67, 70}, 0, 2, 0, true},
        {"9th", {60, 64, 67, 70, 74}, 0, 5, 0, true},
        {"Major 9", {60, 64, 67, 71, 74}, 0, 3, 0, true},
        {"Minor 9", {60, 63, 67, 70, 74}, 0, 4, 0, true},
        {"Dominant 7", {60, 64, 67, 70}, 0, 8, 0, true},
        {"Major 7", {60, 64, 67, 71}, 0, 6, 0, true},
    };
    return cases;
}

TEST(ChordDetection, CasesOnAFreshObject)
{
    for (const ChordCase& c : chordCases())
    {
        NoteState state;
        expectResult(state.detectChord(heldFlags(c.notes)), c);
    }
}

// One object for every case, forwards and backwards: nothing of one call may leak into the next.
TEST(ChordDetection, CasesOnOneReusedObject)
{
    NoteState state;
    const auto& cases = chordCases();
    for (const ChordCase& c : cases)
        expectResult(state.detectChord(heldFlags(c.notes)), c);
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
        expectResult(state.detectChord(heldFlags(it->notes)), *it);
}

TEST(ChordDetection, FrequencyOfTheLowestNote)
{
    NoteState state;
    EXPECT_EQ(state.detectChord(heldFlags({69})).frequency, 440.0f);
    const ChordResult cMajor = state.detectChord(heldFlags({60, 64, 67}));
    EXPECT_NEAR(cMajor.frequency, 261.63f, 0.01f);
    EXPECT_EQ(cMajor.octave, 4);
    EXPECT_EQ(state.detectChord(heldFlags({0})).octave, -1);
    EXPECT_EQ(state.detectChord(heldFlags({127})).octave, 9);
}

TEST(ChordDetection, AnyNonZeroFlagMeansHeld)
{
    NoteFlags flags{};
    flags[60] = 2;
    flags[64] = 0x80;
    flags[67] = 0xFF;
    NoteState state;
    const ChordResult r = state.detectChord(flags);
    EXPECT_EQ(r.root, 0);
    EXPECT_EQ(r.type, 11);
}

// Each type held in root position on every root. Written out here rather than taken from the
// table, so that a wrong row shows up.
TEST(ChordDetection, EveryTypeOnEveryRoot)
{
    struct TypeCase
    {
        int type;
        std::vector<int> intervals;
        int reportedType;
        int rootShift;
    };
    const TypeCase cases[] = {
        {1, {0, 2, 4, 7, 9, 10}, 1, 0},
        {2, {0, 2, 5, 7, 10}, 2, 0},
        {3, {0, 2, 4, 7, 11}, 3, 0},
        {4, {0, 2, 3, 7, 10}, 4, 0},
        {5, {0, 2, 4, 7, 10}, 5, 0},
        {6, {0, 4, 7, 11}, 6, 0},
        {7, {0, 3, 7, 10}, 7, 0},
        {8, {0, 4, 7, 10}, 8, 0},
        {9, {0, 4, 7, 9}, 9, 0},
        {10, {0, 3, 7, 9}, 10, 0},
        {11, {0, 4, 7}, 11, 0},
        {12, {0, 3, 7}, 12, 0},
        {13, {0, 3, 6}, 13, 0},
        {14, {0, 4, 8}, 14, 0},
        {15, {0, 2, 7}, 15, 0},
        {16, {0, 5, 7}, 16, 0},
        {17, {0, 3, 6, 10}, 10, 3},  // the Minor 6 reading on the third outranks Min7b5
        {18, {0, 7}, 18, 0},
    };
    NoteState state;
    for (const TypeCase& c : cases)
    {
        for (int root = 0; root < 12; ++root)
        {
            std::vector<int> notes;
            for (int interval : c.intervals)
                notes.push_back(48 + root + interval);
            const ChordResult r = state.detectChord(heldFlags(notes));
            SCOPED_TRACE("type " + std::to_string(c.type) + " on " + std::to_string(root));
            EXPECT_EQ(r.type, c.reportedType);
            EXPECT_EQ(r.root, (root + c.rootShift) % 12);
            EXPECT_EQ(r.bass, root);
            EXPECT_EQ(r.frequency, noteToFrequency(48 + root));
            EXPECT_EQ(r.octave, octaveOf(48 + root));
        }
    }
}

TEST(ChordDetection, ReadsOnlyTheFlagsPassedIn)
{
    NoteState state;
    for (uint8_t note : {60, 64, 67})
        state.setNote(note, 100);

    EXPECT_EQ(state.detectChord(NoteFlags{}).type, kNone);
    EXPECT_EQ(state.detectChord(heldFlags({57, 60, 64})).root, 9);

    const ChordResult own = state.currentChord();
    EXPECT_EQ(own.root, 0);
    EXPECT_EQ(own.type, 11);
    EXPECT_EQ(own.bass, 0);
}

TEST(ChordDetection, MoreThanSixteenNotes)
{
    std::vector<int> notes;
    for (int note = 24; note <= 108; note += 12)
        for (int interval : {0, 4, 7})
            notes.push_back(note + interval);
    ASSERT_GT(notes.size(), 16u);
    NoteState state;
    const ChordResult r = state.detectChord(heldFlags(notes));
    EXPECT_EQ(r.root, 0);
    EXPECT_EQ(r.type, 11);
    EXPECT_EQ(r.octave, 1);
}

TEST(ChordHelpers, UniquePitchClasses)
{
    struct Case
    {
        std::vector<int32_t> notes;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{60}, {0}},
        {{64, 60, 72, 67, 48}, {0, 4, 7}},  // unordered input, one class in three octaves
        {{127, 0, 11, 12}, {0, 7, 11}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 127}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases)
    {
        std::vector<int32_t> out = {99, 98};  // earlier contents must go
        NoteState::uniquePitchClasses(c.notes, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ChordHelpers, IntervalsFromRotation)
{
    struct Case
    {
        std::vector<int32_t> pitchClasses;
        size_t index;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{0, 4, 7}, 0, {0, 4, 7}},
        {{0, 4, 7}, 1, {0, 3, 8}},
        {{0, 4, 7}, 2, {0, 5, 9}},
        {{0, 4, 7, 9}, 3, {0, 3, 7, 10}},
        {{2, 11}, 1, {0, 3}},  // intervals wrap past B
        {{5}, 0, {0}},
        {{0, 0, 4}, 0, {0, 4}},     // duplicates are dropped
        {{4, 0, 7}, 0, {0, 3, 8}},  // unsorted input still gives an ascending set
        {{0, 4, 7}, 3, {}},         // no such rotation
        {{}, 0, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<int32_t> out = {99};
        NoteState::intervalsFromRotation(c.pitchClasses, c.index, out);
        EXPECT_EQ(out, c.expected) << "index " << c.index;
    }
}

TEST(ChordTable, RowsAreWellFormed)
{
    ASSERT_EQ(kChordTable.size(), 18u);
    std::set<std::vector<int32_t>> seen;
    for (size_t i = 0; i < kChordTable.size(); ++i)
    {
        const ChordTableEntry& row = kChordTable[i];
        SCOPED_TRACE("type " + std::to_string(row.type));
        EXPECT_EQ(row.type, static_cast<int32_t>(i + 1));
        ASSERT_FALSE(row.intervals.empty());
        EXPECT_EQ(row.intervals.front(), 0);
        EXPECT_LE(row.intervals.back(), 11);
        EXPECT_TRUE(std::adjacent_find(row.intervals.begin(), row.intervals.end(),
                                       [](int32_t a, int32_t b) { return a >= b; })
                    == row.intervals.end());
        EXPECT_TRUE(seen.insert(row.intervals).second) << "two rows share intervals";
    }
}

TEST(ChordTable, Priorities)
{
    const int32_t expected[] = {100, 90, 80, 80, 75, 60, 60, 55, 40, 40, 30, 30, 28, 28, 20, 20, 15, 10};
    ASSERT_EQ(kChordTable.size(), std::size(expected));
    for (size_t i = 0; i < kChordTable.size(); ++i)
        EXPECT_EQ(kChordTable[i].priority, expected[i]) << "type " << i + 1;
}

}  // namespace
}  // namespace Dravlin
