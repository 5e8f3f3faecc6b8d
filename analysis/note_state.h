#pragma once

#include "analysis/chord_match.h"
#include "analysis/chord_result.h"
#include "analysis/scale_match.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin {

constexpr int kNoteCount = 128;

// The 128 held-note flags, one byte per MIDI note (any non-zero byte means held).
using NoteFlags = std::array<uint8_t, kNoteCount>;

// Which MIDI notes are held, plus the working storage chord detection reuses between
// calls so that it does not allocate while at most 16 notes are held.
// Not thread-safe: each instance belongs to one thread (the audio thread or the UI thread).
class NoteState
{
public:
    NoteState();
    NoteState(const NoteState&) = delete;
    NoteState& operator=(const NoteState&) = delete;

    // Constant time, no allocation: safe on the audio thread. Notes above 127 are ignored.
    void setNote(uint8_t note, uint8_t velocity);
    void clearNote(uint8_t note);
    uint8_t* copyNotes(uint8_t* out) const;

    // Names the chord the flagged notes form (any non-zero byte means held); the object's own
    // flags are not read. Rewrites the working lists, so one call at a time per object. Allocates
    // nothing while at most 16 notes are held. UI thread in the controller.
    ChordResult detectChord(const NoteFlags& flags);
    ChordResult currentChord();

    // Up to four scales or modes that contain every flagged pitch class, best first, each name
    // at most once; empty when nothing is held. Touches no object data, so any thread may call it.
    static std::vector<ScaleMatch> detectScales(const NoteFlags& flags);
    std::vector<ScaleMatch> currentScales() const;

    // out = the distinct note % 12 of the notes, ascending.
    static void uniquePitchClasses(const std::vector<int32_t>& notes, std::vector<int32_t>& out);
    // out = the intervals of the rotation of pitchClasses rooted on pitchClasses[index]: each
    // (pc - root + 12) % 12, ascending, without duplicates. Empty when index is out of range.
    static void intervalsFromRotation(const std::vector<int32_t>& pitchClasses, size_t index,
                                      std::vector<int32_t>& out);

private:
    std::array<uint8_t, kNoteCount> held{};
    // Working lists of chord detection; their contents mean nothing between calls.
    std::vector<int32_t> heldNotes;
    std::vector<int32_t> pitchClasses;
    std::vector<int32_t> intervals;
    std::vector<ChordMatch> matches;
};

float noteToFrequency(int32_t note);
int32_t pitchClassOf(int32_t note);
int32_t octaveOf(int32_t note);
// "C#4", "Bb-1", "e4"... -> 0..127 (clamped), or -1 when the name cannot be read.
int32_t noteNameToNumber(const std::string& name);

}  // namespace Dravlin
