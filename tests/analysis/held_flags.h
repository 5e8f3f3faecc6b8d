#pragma once

#include "analysis/note_state.h"

#include <vector>

namespace Dravlin {

// Flags with exactly the given note numbers held.
inline NoteFlags heldFlags(const std::vector<int>& notes)
{
    NoteFlags flags{};
    for (int note : notes)
        flags.at(static_cast<size_t>(note)) = 1;
    return flags;
}

}  // namespace Dravlin
