#pragma once

#include "recording/recorded_event.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Dravlin {

// Events stamped while the take store was busy with another thread, or while it had no
// storage ready for them, kept in arrival order until the audio thread can place them.
//
// The queue is a chain of segments, each with room for kEntriesPerSegment events and for
// the bytes of their long messages, which are copied in so that nothing the host lent
// outlives its block. A segment that empties is kept for the next time. The queue starts
// with kFirstSegments and grows, without waiting for anyone, by segments the storage
// keeper offers ahead of need; only when those are gone too does it allocate one itself.
//
// The audio thread alone pushes and pops; the keeper only looks at and fills the offer.
class PendingEvents
{
public:
    static constexpr size_t kEntriesPerSegment = 2048;
    static constexpr size_t kBytesPerSegment = 16384;
    static constexpr size_t kFirstSegments = 4;    // some 8 000 events
    static constexpr size_t kOfferedSegments = 4;  // as many again, handed in by the keeper

    struct Entry
    {
        RecordedEvent event;
        bool mayStartTake = false;
        uint64_t block = 0;  // the process call it arrived in
    };

    struct Segment
    {
        Entry entries[kEntriesPerSegment];
        uint8_t bytes[kBytesPerSegment];
        size_t head = 0;  // the first entry still waiting
        size_t tail = 0;  // where the next one goes
        size_t bytesUsed = 0;
        Segment* next = nullptr;
    };

    // UI thread.
    PendingEvents();
    PendingEvents(const PendingEvents&) = delete;
    PendingEvents& operator=(const PendingEvents&) = delete;
    ~PendingEvents();  // frees every segment, the offered ones too

    // Audio thread.
    bool empty() const noexcept { return count == 0; }
    size_t size() const noexcept { return count; }
    // Moves the event in behind the others. False, with the event untouched, when it needs
    // a segment that neither the queue nor the offer has and allocating one is not allowed
    // (or fails).
    bool push(RecordedEvent& event, bool mayStartTake, uint64_t block, bool mayAllocate);
    Entry& front() noexcept { return first->entries[first->head]; }
    void pop() noexcept;
    // True once after the offer was taken: the keeper should be woken to make another.
    bool takeOfferRequest() noexcept { return std::exchange(offerTaken, false); }

    // Storage keeper.
    bool wantsOffer() const noexcept { return offered.load(std::memory_order_acquire) == nullptr; }
    // Segments linked through `next`, taken over by the queue; only while wantsOffer().
    void offer(Segment* segments) noexcept { offered.store(segments, std::memory_order_release); }
    static Segment* newSegments(size_t count);  // allocating, linked through `next`

    // UI thread, while processing is off: keeps kFirstSegments, frees what grew beyond.
    void trim() noexcept;

private:
    static void freeList(Segment* list) noexcept;
    static bool hasRoom(const Segment& segment, size_t bytes) noexcept;
    bool appendSegment(bool mayAllocate) noexcept;

    Segment* first = nullptr;  // where front() is
    Segment* last = nullptr;   // where push() goes
    Segment* spares = nullptr;
    size_t count = 0;
    size_t segments = 0;  // in the chain and among the spares
    bool offerTaken = false;
    std::atomic<Segment*> offered{nullptr};
};

}  // namespace Dravlin
