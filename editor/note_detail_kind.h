#pragma once

#include <cstdint>

namespace Dravlin {

// What one box of the chord and scale page shows.
enum NoteDetailKind : int32_t
{
    kNothingHeldRow = 0,  // "PLAY SOMETHING"
    kChordRow = 1,        // "CHORD"
    kScaleRow = 2,        // "SCALE"
    kModeRow = 3,         // "MODE": a scale result whose mode flag is set
    kHeldNotesRow = 4,    // "NOTES"
};

}  // namespace Dravlin
