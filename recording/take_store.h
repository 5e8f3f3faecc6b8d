#pragma once

#include "recording/storage_reserve.h"
#include "recording/take.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Dravlin {

constexpr int32_t kTakeSlotCount = 5;

// The recorded takes: slot 0 is the newest, a new take pushes the others down and the
// last one falls out. No lock of its own; the processor keeps its reader and writer apart.
//
// Starting, growing and dropping takes draw on the reserve: storage another thread put
// there ahead of need, and, while releasing elsewhere is set, a list where dropped takes
// wait for that thread to free them. With an empty reserve the store allocates and frees
// for itself, one chunk or one take's storage at a time.
class TakeStore
{
public:
    TakeStore(int32_t slotCount, bool addProgramChangeAtStart);
    TakeStore(const TakeStore&) = delete;
    TakeStore& operator=(const TakeStore&) = delete;

    // No bounds check: index must lie in 0..slotCount-1.
    Take& take(int32_t index) { return slots[static_cast<size_t>(index)]; }
    const Take& take(int32_t index) const { return slots[static_cast<size_t>(index)]; }
    Take* findTake(int64_t startTime);
    const Take* findTake(int64_t startTime) const;
    int32_t countTakes() const;

    // Empties the slot and begins a take there, stamped with the wall clock. The stamp is
    // the take's identifier, so each take's is later than the one before (by a millisecond
    // when two begin within one).
    Take& startTake(int32_t index);
    void pushDown();
    // Appends to a take of this store, drawing on the reserve before allocating. Bytes that
    // the event borrows are copied into the take's own storage (into a heap block of their
    // own when longer than TakeEvents::ByteBlock::kBytes), so what they came from may go.
    void append(Take& take, RecordedEvent&& event)
    {
        if (take.events.room() == 0 || event.bytes.isBorrowed())
            prepareAppend(take.events, event);
        take.events.push_back(std::move(event));
    }
    // Whether the next append to slot 0, or a take begun there, does without allocating;
    // borrowedBytes is the length of the long message the event borrows, if any.
    bool canGrowWithoutAllocating(bool startsTake, size_t borrowedBytes = 0) const noexcept
    {
        // The common case first: one more short message in the chunk being filled.
        if (!startsTake && borrowedBytes == 0 && !slots.empty() && slots[0].events.room() > 0)
            return true;
        return canGrowWithReserve(startsTake, borrowedBytes);
    }

    StorageReserve& reserve() noexcept { return storageReserve; }
    const StorageReserve& reserve() const noexcept { return storageReserve; }
    // While set, the storage of a take that drops out or is emptied goes to the reserve's
    // retired list instead of being freed on the spot.
    void setReleaseElsewhere(bool value) noexcept { releaseElsewhere = value; }

    void setTempo(double value) { tempo = value; }
    void setSampleRate(float value) { sampleRate = value; }
    double getTempo() const { return tempo; }
    float getSampleRate() const { return sampleRate; }
    int32_t getSlotCount() const { return slotCount; }

    // Read only start times, event counts and first and last events: the audio thread,
    // which alone changes those, may call them without keeping other threads away.
    std::vector<TakeSummary> summaries() const;
    // The same rows into a vector the caller keeps: no allocation once it holds
    // getSlotCount() rows' room.
    void summaries(std::vector<TakeSummary>& rows) const;
    TakeSummary summary(int32_t index) const;

    // A format 0 Standard MIDI File of the slot's events.
    std::vector<uint8_t> exportMidi(int32_t index) const;

    // A whole format 0 Standard MIDI File of the events; any thread.
    static std::vector<uint8_t> writeMidiFile(const TakeEvents& events);
    static std::vector<uint8_t> writeMidiFile(const std::vector<RecordedEvent>& events);
    // Appends the value as a variable-length quantity, 7 bits a byte, most significant first.
    static void writeVarLen(uint32_t value, std::vector<uint8_t>& out);

private:
    void emptyTake(Take& take) noexcept;
    // Storage from the reserve for a full take, the take's own copy of borrowed bytes.
    void prepareAppend(TakeEvents& events, RecordedEvent& event);
    void keepBorrowedBytes(TakeEvents& events, EventBytes& bytes);
    bool canGrowWithReserve(bool startsTake, size_t borrowedBytes) const noexcept;

    double tempo = 0.0;
    float sampleRate = 44100.0f;
    std::vector<Take> slots;
    int32_t slotCount;
    bool addProgramChangeAtStart;
    bool releaseElsewhere = false;
    int64_t lastStartTime = 0;
    StorageReserve storageReserve;
};

}  // namespace Dravlin
