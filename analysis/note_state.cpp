#include "analysis/note_state.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Dravlin {

NoteState::NoteState()
{
    heldNotes.reserve(16);
    pitchClasses.reserve(12);
    intervals.reserve(12);
    matches.reserve(16);
}

void NoteState::setNote(uint8_t note, uint8_t velocity)
{
    if (note >= kNoteCount)
        return;
    held[note] = velocity != 0 ? 1 : 0;
}

void NoteState::clearNote(uint8_t note)
{
    if (note >= kNoteCount)
        return;
    held[note] = 0;
}

uint8_t* NoteState::copyNotes(uint8_t* out) const
{
    std::memcpy(out, held.data(), held.size());
    return out;
}

float noteToFrequency(int32_t note)
{
    // Single precision throughout, in this order, so that results match exactly.
    const float exponent = (static_cast<float>(note) - 69.0f) / 12.0f;
    return std::pow(2.0f, exponent) * 440.0f;
}

int32_t pitchClassOf(int32_t note)
{
    return note % 12;
}

int32_t octaveOf(int32_t note)
{
    return note / 12 - 1;
}

int32_t noteNameToNumber(const std::string& name)
{
    if (name.empty())
        return -1;

    int32_t pitchClass = 0;
    switch (std::toupper(static_cast<unsigned char>(name[0])))
    {
        case 'C': pitchClass = 0; break;
        case 'D': pitchClass = 2; break;
        case 'E': pitchClass = 4; break;
        case 'F': pitchClass = 5; break;
        case 'G': pitchClass = 7; break;
        case 'A': pitchClass = 9; break;
        case 'B': pitchClass = 11; break;
        default: return -1;
    }

    size_t octaveStart = 1;
    if (name.size() > 1)
    {
        const char accidental = name[1];
        if (accidental == '#' || accidental == 's')
        {
            pitchClass += 1;
            octaveStart = 2;
        }
        else if (accidental == 'b' || accidental == 'f')
        {
            pitchClass -= 1;
            octaveStart = 2;
        }
    }

    // strtol on the rest of the text: white space and a sign are accepted, reading stops
    // at the first non-digit. A std::string is always terminated, so c_str() is safe here.
    const char* text = name.c_str() + octaveStart;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < std::numeric_limits<int32_t>::min()
        || value > std::numeric_limits<int32_t>::max())
        return -1;

    // 64-bit arithmetic so that large octaves cannot wrap before the clamp.
    const int64_t number = static_cast<int64_t>(pitchClass) + 12 * (static_cast<int64_t>(value) + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(number, 0, 127));
}

}  // namespace Dravlin
