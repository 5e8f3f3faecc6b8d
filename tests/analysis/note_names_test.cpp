#include "analysis/note_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace Dravlin {
namespace {

TEST(NoteNames, NotesToPitchClassOctaveAndName)
{
    struct Case
    {
        int32_t note, pitchClass, octave;
        const char* name;
    } const cases[] = {
        {0, 0, -1, "C-1"},        {11, 11, -1, "B-1"},      {12, 0, 0, "C0"},    {23, 11, 0, "B0"},
        {60, 0, 4, "C4"},         {61, 1, 4, "C#4"},        {69, 9, 4, "A4"},    {89, 5, 6, "F6"},
        {127, 7, 9, "G9"},        {128, -1, 0, "None"},     {-1, -1, 0, "None"}, {-12, -1, 0, "None"},
        {INT_MIN, -1, 0, "None"}, {INT_MAX, -1, 0, "None"},
    };
    for (const Case& c : cases)
    {
        const PitchClassOctave got = noteToPitchClassOctave(c.note);
        EXPECT_EQ(got.pitchClass, c.pitchClass) << "note " << c.note;
        EXPECT_EQ(got.octave, c.octave) << "note " << c.note;
        EXPECT_EQ(formatNoteName(got.pitchClass, got.octave), c.name) << "note " << c.note;
    }
}

TEST(NoteNames, PitchClassesAreNamedWithSharps)
{
    const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int32_t pitchClass = 0; pitchClass < 12; ++pitchClass)
        EXPECT_STREQ(pitchClassName(pitchClass), names[pitchClass]);
    for (int32_t outside : {-1, 12, 100, INT_MIN, INT_MAX})
        EXPECT_STREQ(pitchClassName(outside), "") << outside;
}

TEST(NoteNames, NoteNamesJoinNameAndOctave)
{
    struct Case
    {
        int32_t pitchClass, octave;
        const char* text;
    } const cases[] = {
        {0, 4, "C4"},    {1, 4, "C#4"},         {0, -1, "C-1"},     {7, 9, "G9"},
        {11, 0, "B0"},   {5, 6, "F6"},          {10, 123, "A#123"}, {10, INT_MIN, "A#-2147483648"},
        {-1, 4, "None"}, {-1, INT_MIN, "None"}, {12, 3, "3"},  // a pitch class without a name keeps only the
                                                               // octave
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(formatNoteName(c.pitchClass, c.octave), c.text);
        char text[kNoteNameCapacity];
        EXPECT_EQ(writeNoteName(c.pitchClass, c.octave, text), std::strlen(c.text));
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
}  // namespace Dravlin
