#pragma once

#include <cstdint>

namespace Dravlin {

// Where the keys of a pitch class lie on the drawn keyboards. Letters are the white keys'
// "C", "D", "E", "F", "G", "A" and "B".

// The letter of the white key at or just below the pitch class; '?' outside 0..11.
char naturalLetterOfPitchClass(int32_t pitchClass);
// True for 1, 3, 6, 8 and 10 only.
bool isBlackKeyPitchClass(int32_t pitchClass);
// 0 for "C" up to 6 for "B"; -1 for any other character.
int32_t whiteKeyIndexOfLetter(char letter);
// 0..4 for the black key just above "C", "D", "F", "G" and "A"; -1 for any other character.
int32_t blackKeyIndexOfLetter(char letter);
// The key's x offset in the one-octave picture: white keys 17 apart from "C" at 0, each
// black key 11 right of the white key below it; 0 outside 0..11.
float keyOffsetOfPitchClass(int32_t pitchClass);

}  // namespace Dravlin
