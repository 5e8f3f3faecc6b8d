#include "analysis/note_state.h"

#include <cmath>
#include <cstring>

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

}  // namespace Dravlin
