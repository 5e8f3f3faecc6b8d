#include "analysis/note_names.h"

#include <cstdio>

namespace Dravlin {

PitchClassOctave noteToPitchClassOctave(int32_t note)
{
    if (note < 0 || note > 127)
        return {};
    return {note % 12, note / 12 - 1};
}

const char* pitchClassName(int32_t pitchClass)
{
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (pitchClass < 0 || pitchClass > 11)
        return "";
    return kNames[pitchClass];
}

size_t writeNoteName(int32_t pitchClass, int32_t octave, char* out)
{
    const int written = pitchClass == -1
                            ? std::snprintf(out, kNoteNameCapacity, "None")
                            : std::snprintf(out, kNoteNameCapacity, "%s%d", pitchClassName(pitchClass),
                                            static_cast<int>(octave));
    return written > 0 ? static_cast<size_t>(written) : 0;
}

std::string formatNoteName(int32_t pitchClass, int32_t octave)
{
    char text[kNoteNameCapacity];
    const size_t length = writeNoteName(pitchClass, octave, text);
    return std::string(text, length);
}

}  // namespace Dravlin
