#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Dravlin {

struct PitchClassOctave
{
    int32_t pitchClass = -1;  // 0 for C up to 11 for B, or -1 for no note
    int32_t octave = 0;
};

// For a MIDI note 0..127 its pitch class and octave (note 60 is C4); any other value gives
// pitch class -1 and octave 0.
PitchClassOctave noteToPitchClassOctave(int32_t note);

// "C", "C#" ... "B" for 0..11 (sharps only), "" for anything else.
const char* pitchClassName(int32_t pitchClass);

// "None" for pitch class -1, else the pitch class's name and the octave: "C4", "C#-1".
std::string formatNoteName(int32_t pitchClass, int32_t octave);

// The longest name, "A#-2147483648", with its terminating zero.
constexpr size_t kNoteNameCapacity = 14;
// formatNoteName written into out, which holds at least kNoteNameCapacity bytes; for drawing
// code that must not allocate. Returns the text's length.
size_t writeNoteName(int32_t pitchClass, int32_t octave, char* out);

}  // namespace Dravlin
