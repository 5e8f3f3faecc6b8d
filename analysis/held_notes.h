#pragma once

#include "analysis/note_state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Dravlin {

// Calls visit(note) for every held note, ascending. Eight flags are tested at a time because
// most of the keyboard is never held.
template <typename Visit>
void forEachHeldNote(const NoteFlags& flags, Visit&& visit)
{
    for (size_t first = 0; first < flags.size(); first += sizeof(uint64_t))
    {
        uint64_t eight = 0;
        std::memcpy(&eight, flags.data() + first, sizeof eight);
        if (eight == 0)
            continue;
        for (size_t note = first; note < first + sizeof eight; ++note)
        {
            if (flags[note] != 0)
                visit(static_cast<int32_t>(note));
        }
    }
}

}  // namespace Dravlin
