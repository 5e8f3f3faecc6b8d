#include "recording/pending_events.h"

#include <cstring>
#include <memory>
#include <new>

namespace Dravlin {

PendingEvents::PendingEvents()
{
    Segment* list = newSegments(kFirstSegments);
    first = last = list;
    spares = list->next;
    list->next = nullptr;
    segments = kFirstSegments;
}

PendingEvents::~PendingEvents()
{
    freeList(first);
    freeList(spares);
    freeList(offered.load(std::memory_order_acquire));
}

PendingEvents::Segment* PendingEvents::newSegments(size_t n)
{
    Segment* list = nullptr;
    try
    {
        for (size_t i = 0; i < n; ++i)
        {
            // Zeroed, so that its pages are there before the audio thread needs them.
            auto* segment = new Segment();
            segment->next = list;
            list = segment;
        }
    }
    catch (...)
    {
        freeList(list);
        throw;
    }
    return list;
}

void PendingEvents::freeList(Segment* list) noexcept
{
    while (list)
        delete std::exchange(list, list->next);
}

bool PendingEvents::hasRoom(const Segment& segment, size_t bytes) noexcept
{
    return segment.tail < kEntriesPerSegment && bytes <= kBytesPerSegment - segment.bytesUsed;
}

bool PendingEvents::appendSegment(bool mayAllocate) noexcept
{
    if (!spares)
    {
        if (Segment* taken = offered.exchange(nullptr, std::memory_order_acq_rel))
        {
            spares = taken;
            offerTaken = true;
            for (Segment* s = taken; s; s = s->next)
                ++segments;
        }
    }
    Segment* segment = spares;
    if (segment)
    {
        spares = segment->next;
    }
    else
    {
        if (!mayAllocate)
            return false;
        segment = new (std::nothrow) Segment;  // the keeper is late: still better than waiting
        if (!segment)
            return false;
        ++segments;
    }
    segment->next = nullptr;
    last->next = segment;
    last = segment;
    return true;
}

bool PendingEvents::push(RecordedEvent& event, bool mayStartTake, uint64_t block, bool mayAllocate)
{
    const bool borrowed = event.bytes.isBorrowed();
    const size_t size = event.bytes.size();
    // A message longer than a segment's bytes (a bulk dump) is given a heap block of its own.
    const size_t copied = borrowed && size <= kBytesPerSegment ? size : 0;
    if (!hasRoom(*last, copied) && !appendSegment(mayAllocate))
        return false;

    Segment& segment = *last;
    Entry& entry = segment.entries[segment.tail];
    entry.event = std::move(event);
    entry.mayStartTake = mayStartTake;
    entry.block = block;
    if (copied > 0)
    {
        uint8_t* kept = segment.bytes + segment.bytesUsed;
        std::memcpy(kept, entry.event.bytes.data(), copied);
        segment.bytesUsed += copied;
        entry.event.bytes.borrow(kept, copied);
    }
    else if (borrowed)
    {
        EventBytes own(entry.event.bytes);
        entry.event.bytes = std::move(own);
    }
    ++segment.tail;
    ++count;
    return true;
}

void PendingEvents::pop() noexcept
{
    Segment* segment = first;
    segment->entries[segment->head].event.bytes.clear();
    ++segment->head;
    --count;
    if (segment->head < segment->tail)
        return;
    segment->head = segment->tail = segment->bytesUsed = 0;
    if (segment == last)
        return;
    first = segment->next;
    segment->next = spares;
    spares = segment;
}

void PendingEvents::trim() noexcept
{
    while (spares && segments > kFirstSegments)
    {
        delete std::exchange(spares, spares->next);
        --segments;
    }
}

}  // namespace Dravlin
