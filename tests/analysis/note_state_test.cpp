#include "analysis/note_state.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Dravlin {
namespace {

NoteFlags flagsOf(const NoteState& state)
{
    NoteFlags out;
    out.fill(0xEE);
    state.copyNotes(out.data());
    return out;
}

NoteFlags onlyHeld(std::initializer_list<int> notes)
{
    NoteFlags out{};
    for (int n : notes)
        out[static_cast<size_t>(n)] = 1;
    return out;
}

TEST(NoteState, StartsWithNothingHeld)
{
    NoteState state;
    EXPECT_EQ(flagsOf(state), NoteFlags{});
}

TEST(NoteState, SetAndClearFlags)
{
    NoteState state;
    state.setNote(60, 100);
    EXPECT_EQ(flagsOf(state), onlyHeld({60}));

    state.setNote(60, 0);  // a note on with velocity 0 releases the note
    EXPECT_EQ(flagsOf(state), NoteFlags{});

    state.setNote(127, 1);
    state.setNote(0, 127);
    EXPECT_EQ(flagsOf(state), onlyHeld({0, 127}));

    state.clearNote(64);  // not held: nothing changes
    EXPECT_EQ(flagsOf(state), onlyHeld({0, 127}));
    state.clearNote(0);
    EXPECT_EQ(flagsOf(state), onlyHeld({127}));
}

TEST(NoteState, NotesAbove127AreIgnored)
{
    NoteState state;
    state.setNote(64, 90);
    for (int note : {128, 200, 255})
    {
        state.setNote(static_cast<uint8_t>(note), 100);
        state.clearNote(static_cast<uint8_t>(note));
    }
    EXPECT_EQ(flagsOf(state), onlyHeld({64}));
}

TEST(NoteState, CopyNotesReturnsTheCallersBuffer)
{
    NoteState state;
    uint8_t buffer[kNoteCount];
    EXPECT_EQ(state.copyNotes(buffer), buffer);
}

TEST(NoteFunctions, FrequencyOfOctavesOfA)
{
    EXPECT_EQ(noteToFrequency(69), 440.0f);
    EXPECT_EQ(noteToFrequency(57), 220.0f);
    EXPECT_EQ(noteToFrequency(81), 880.0f);
    EXPECT_NEAR(noteToFrequency(60), 261.6256f, 1e-3f);
    // Single precision all the way: a double evaluation rounds these differently.
    EXPECT_EQ(noteToFrequency(0), 0x1.05a024p+3f);
    EXPECT_EQ(noteToFrequency(1), 0x1.152ec2p+3f);
    EXPECT_EQ(noteToFrequency(2), 0x1.25aa2cp+3f);
}

TEST(NoteFunctions, PitchClassAndOctave)
{
    struct Case
    {
        int note, pitchClass, octave;
    };
    for (const Case& c :
         {Case{0, 0, -1}, Case{11, 11, -1}, Case{12, 0, 0}, Case{60, 0, 4}, Case{61, 1, 4}, Case{127, 7, 9}})
    {
        EXPECT_EQ(pitchClassOf(c.note), c.pitchClass) << c.note;
        EXPECT_EQ(octaveOf(c.note), c.octave) << c.note;
    }
}

TEST(NoteFunctions, NoteNameToNumber)
{
    struct Case
    {
        std::string name;
        int number;
    };
    const Case cases[] = {
        {"C4", 60},
        {"c#4", 61},
        {"A4", 69},
        {"E#4", 65},
        {"Bb-1", 10},
        {"Cs4", 61},
        {"Df4", 61},
        {"Cb-1", 0},   // -1 clamped
        {"B#9", 127},  // 132 clamped
        {"G9", 127},
        {"C 4", 60},
        {"C4x", 60},
        {"C+4", 60},
        {"C2147483647", 127},
        {"C-2147483648", 0},  // no wrap-around before the clamp
        {"", -1},
        {"H4", -1},
        {"C", -1},
        {"C#", -1},
        {"Cx4", -1},
        {"CS4", -1},
        {"CB4", -1},
        {"C2147483648", -1},
        {"C-2147483649", -1},
        {"C99999999999999999999", -1},
        {std::string("C\0"
                     "4",
                     3),
         -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noteNameToNumber(c.name), c.number) << '"' << c.name << '"';
}

}  // namespace
}  // namespace Dravlin
