#include "recording/take_store.h"

#include "platform/clock.h"

#include <algorithm>

namespace Dravlin {

TakeStore::TakeStore(int32_t slotCount_, bool addProgramChangeAtStart_)
: slots(static_cast<size_t>(std::max<int32_t>(slotCount_, 0)))
, slotCount(std::max<int32_t>(slotCount_, 0))
, addProgramChangeAtStart(addProgramChangeAtStart_)
{
}

Take* TakeStore::findTake(int64_t startTime)
{
    for (auto& slot : slots)
        if (slot.startTime == startTime)
            return &slot;
    return nullptr;
}

const Take* TakeStore::findTake(int64_t startTime) const
{
    return const_cast<TakeStore*>(this)->findTake(startTime);
}

int32_t TakeStore::countTakes() const
{
    return static_cast<int32_t>(
        std::count_if(slots.begin(), slots.end(), [](const Take& t) { return t.startTime > 0; }));
}

void TakeStore::emptyTake(Take& take) noexcept
{
    take.startTime = 0;
    take.sampleRate = 0.0f;
    if (releaseElsewhere)
        storageReserve.retire(take.events.releaseStorage());
    else
        take.events.clear();
}

Take& TakeStore::startTake(int32_t index)
{
    Take& slot = take(index);
    emptyTake(slot);
    const int64_t now = Platform::currentTimeMillis();
    slot.startTime = now > lastStartTime ? now : lastStartTime + 1;
    lastStartTime = slot.startTime;
    slot.sampleRate = sampleRate;
    if (storageReserve.storageCount() > 0)
        slot.events.adoptStorage(storageReserve.takeStorage());  // the slot was just emptied
    if (addProgramChangeAtStart)
        append(slot, RecordedEvent{{0xC0, 0x00}, 0, tempo, 0.0});
    return slot;
}

void TakeStore::pushDown()
{
    if (slots.empty())
        return;
    emptyTake(slots.back());
    // Moving is a copy of every field that also hands over the storage; the source slot
    // is overwritten on the next step anyway.
    for (size_t k = slots.size() - 1; k >= 1; --k)
        slots[k] = std::move(slots[k - 1]);
    emptyTake(slots[0]);
}

void TakeStore::prepareAppend(TakeEvents& events, RecordedEvent& event)
{
    if (events.room() == 0)
    {
        if (!events.hasStorage() && storageReserve.storageCount() > 0)
            events.adoptStorage(storageReserve.takeStorage());
        if (events.freeChunkSlots() > 0 && storageReserve.chunkCount() > 0)
            events.attachChunk(storageReserve.takeChunk());
    }
    if (event.bytes.isBorrowed())
        keepBorrowedBytes(events, event.bytes);
}

void TakeStore::keepBorrowedBytes(TakeEvents& events, EventBytes& bytes)
{
    const size_t count = bytes.size();
    if (count > TakeEvents::ByteBlock::kBytes)
    {
        EventBytes own(bytes);  // a bulk dump: a heap block of its own
        bytes = std::move(own);
        return;
    }
    if (events.byteRoom() < count)
    {
        if (!events.hasStorage())
            events.reserveChunkSlots(0);
        TakeEvents::ByteBlock* block = storageReserve.takeByteBlock();
        if (!block)
            block = TakeEvents::newByteBlock();
        events.attachByteBlock(block);
    }
    bytes.borrow(events.keepBytes(bytes.data(), count), count);
}

bool TakeStore::canGrowWithReserve(bool startsTake, size_t borrowedBytes) const noexcept
{
    if (slots.empty())
        return false;
    const TakeEvents& events = slots[0].events;
    if (borrowedBytes > 0)
    {
        const bool inBlock = !startsTake && events.byteRoom() >= borrowedBytes;
        if (borrowedBytes > TakeEvents::ByteBlock::kBytes
            || (!inBlock && storageReserve.byteBlockCount() == 0))
            return false;
    }
    if (!startsTake && events.room() > 0)
        return true;
    // A take begins in storage of its own; a full one needs a free slot in its index.
    const bool indexReady =
        startsTake || !events.hasStorage() ? storageReserve.storageCount() > 0 : events.freeChunkSlots() > 0;
    return indexReady && storageReserve.chunkCount() > 0;
}

TakeSummary TakeStore::summary(int32_t index) const
{
    const Take& t = take(index);
    TakeSummary row;
    row.startTime = t.startTime;
    row.eventCount = static_cast<int64_t>(t.events.size());
    if (!t.events.empty())
    {
        // Wrapping subtraction: positions come from the host and may be anything.
        const int64_t span = static_cast<int64_t>(static_cast<uint64_t>(t.events.back().samplePos)
                                                  - static_cast<uint64_t>(t.events.front().samplePos));
        row.seconds = static_cast<double>(static_cast<float>(span) / sampleRate);
    }
    return row;
}

std::vector<TakeSummary> TakeStore::summaries() const
{
    std::vector<TakeSummary> rows;
    rows.reserve(static_cast<size_t>(countTakes()));
    summaries(rows);
    return rows;
}

void TakeStore::summaries(std::vector<TakeSummary>& rows) const
{
    rows.clear();
    const int32_t n = countTakes();
    for (int32_t i = 0; i < n; ++i)
        rows.push_back(summary(i));
}

}  // namespace Dravlin
