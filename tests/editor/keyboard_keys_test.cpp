#include "editor/keyboard_keys.h"

#include <gtest/gtest.h>

#include <climits>

namespace Dravlin {
namespace {

TEST(KeyboardKeys, EveryPitchClassAndBeyond)
{
    struct Case
    {
        int32_t pitchClass;
        char letter;
        bool black;
        int32_t whiteIndex, blackIndex;  // of the letter
        float offset;
    } const cases[] = {
        {0, 'C', false, 0, 0, 0},    {1, 'C', true, 0, 0, 11},    {2, 'D', false, 1, 1, 17},
        {3, 'D', true, 1, 1, 28},    {4, 'E', false, 2, -1, 34},  {5, 'F', false, 3, 2, 51},
        {6, 'F', true, 3, 2, 62},    {7, 'G', false, 4, 3, 68},   {8, 'G', true, 4, 3, 79},
        {9, 'A', false, 5, 4, 85},   {10, 'A', true, 5, 4, 96},   {11, 'B', false, 6, -1, 102},
        {-1, '?', false, -1, -1, 0}, {12, '?', false, -1, -1, 0}, {INT_MIN, '?', false, -1, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pitchClass);
        EXPECT_EQ(naturalLetterOfPitchClass(c.pitchClass), c.letter);
        EXPECT_EQ(isBlackKeyPitchClass(c.pitchClass), c.black);
        EXPECT_EQ(whiteKeyIndexOfLetter(naturalLetterOfPitchClass(c.pitchClass)), c.whiteIndex);
        EXPECT_EQ(blackKeyIndexOfLetter(naturalLetterOfPitchClass(c.pitchClass)), c.blackIndex);
        EXPECT_EQ(keyOffsetOfPitchClass(c.pitchClass), c.offset);
    }
}

TEST(KeyboardKeys, OnlyTheSevenUpperCaseLettersAreKeys)
{
    for (char letter : {'c', 'H', 'b', ' ', '\0', '#'})
    {
        EXPECT_EQ(whiteKeyIndexOfLetter(letter), -1) << letter;
        EXPECT_EQ(blackKeyIndexOfLetter(letter), -1) << letter;
    }
}

}  // namespace
}  // namespace Dravlin
