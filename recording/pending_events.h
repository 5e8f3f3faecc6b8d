#pragma once

#include "recording/recorded_event.h"

#include <cstddef>
#include <vector>

namespace Dravlin {

// Events stamped while the take store was busy with another thread, or while it had no
// storage ready for them, kept in arrival order until the audio thread can place them.
// Fixed capacity, allocated up front; pushing and popping move events, whose bytes are
// held inline (or by a pointer), and allocate nothing. Audio thread only.
class PendingEvents
{
public:
    struct Entry
    {
        RecordedEvent event;
        bool mayStartTake = false;
    };

    explicit PendingEvents(size_t capacity)
    : ring(capacity)
    {
    }

    bool empty() const { return count == 0; }
    bool full() const { return count == ring.size(); }
    size_t size() const { return count; }

    // False when full; the event is then left untouched.
    bool push(RecordedEvent& event, bool mayStartTake)
    {
        if (full())
            return false;
        Entry& slot = ring[(head + count) % ring.size()];
        slot.event = std::move(event);
        slot.mayStartTake = mayStartTake;
        ++count;
        return true;
    }

    Entry& front() { return ring[head]; }

    void pop()
    {
        head = (head + 1) % ring.size();
        --count;
    }

private:
    std::vector<Entry> ring;
    size_t head = 0;
    size_t count = 0;
};

}  // namespace Dravlin
