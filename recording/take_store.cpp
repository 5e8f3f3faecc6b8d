#include "recording/take_store.h"

#include "platform/clock.h"

#include <algorithm>

namespace Dravlin {

namespace {

void emptyTake(Take& take)
{
    take.startTime = 0;
    take.sampleRate = 0.0f;
    take.events.clear();  // releases the storage too
}

}  // namespace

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

Take& TakeStore::startTake(int32_t index)
{
    Take& slot = take(index);
    emptyTake(slot);
    slot.startTime = Platform::currentTimeMillis();
    slot.sampleRate = sampleRate;
    if (addProgramChangeAtStart)
        slot.events.push_back(RecordedEvent{{0xC0, 0x00}, 0, tempo, 0.0});
    return slot;
}

void TakeStore::pushDown()
{
    if (slots.empty())
        return;
    // Moving is a copy of every field that also hands over the storage; the source slot
    // is overwritten on the next step anyway.
    for (size_t k = slots.size() - 1; k >= 1; --k)
        slots[k] = std::move(slots[k - 1]);
    emptyTake(slots[0]);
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
    const int32_t n = countTakes();
    rows.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        rows.push_back(summary(i));
    return rows;
}

}  // namespace Dravlin
