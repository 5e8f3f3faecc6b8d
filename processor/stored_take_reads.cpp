// Message thread: a stored take copied or serialised slice by slice, leaving the store to
// the audio thread in between.

#include "processor/wrenfold_processor.h"

#include "recording/take_serialization.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace Dravlin {

namespace {

// Events a reader copies or serialises per hold of the store lock.
constexpr size_t kEventsPerSlice = 1024;
// How long a reader at most lets the audio thread catch up between two slices.
constexpr auto kGiveWayLimit = std::chrono::milliseconds(2);

}  // namespace

template <typename Visit>
bool WrenfoldProcessor::readTakeInSlices(int64_t startTime, Visit&& visit)
{
    // Events are only ever appended to a take, and a take only moves down one slot at a
    // time, so the slice boundaries fixed at the first hold describe the take exactly as it
    // was then: the read sees the store as it was before or after each write, never during.
    size_t total = 0;
    size_t next = 0;
    size_t slot = 0;
    uint64_t pushesAtStart = 0;
    bool giveWay = true;
    for (bool first = true;; first = false)
    {
        {
            std::unique_lock<std::mutex> lock(storeMutex, std::defer_lock);
            storeWaiters.lock(lock);
            const Take* take = nullptr;
            if (first)
            {
                take = takeStore->findTake(startTime);
                if (!take)
                    return false;
                slot = static_cast<size_t>(take - &takeStore->take(0));
                pushesAtStart = pushDownCount;
                total = take->events.size();
            }
            else
            {
                const uint64_t moved = pushDownCount - pushesAtStart;
                if (moved >= static_cast<uint64_t>(takeStore->getSlotCount()) - slot)
                    return false;  // it fell out of the store meanwhile
                take = &takeStore->take(static_cast<int32_t>(slot + moved));
            }
            const size_t end = std::min(total, next + kEventsPerSlice);
            visit(*take, next, end, total);
            next = end;
            if (next >= total)
                return true;
        }
        if (giveWay)
            giveWay = giveWayToAudioThread();
    }
}

bool WrenfoldProcessor::giveWayToAudioThread()
{
    // Events that waited for this reader go into the take at the audio thread's next try.
    // False when the audio thread did not come (processing is off): no use waiting again.
    const auto until = std::chrono::steady_clock::now() + kGiveWayLimit;
    while (eventsWaiting.load(std::memory_order_acquire))
    {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

bool WrenfoldProcessor::copyStoredTake(int64_t startTime, Take& out)
{
    return readTakeInSlices(startTime, [&out](const Take& take, size_t begin, size_t end, size_t total) {
        if (begin == 0)
        {
            out.startTime = take.startTime;
            out.sampleRate = take.sampleRate;
            out.events.clear();
            out.events.reserve(total);
        }
        for (size_t i = begin; i < end; ++i)
            out.events.push_back(take.events[i]);
    });
}

bool WrenfoldProcessor::serializeStoredTake(int64_t startTime, std::vector<uint8_t>& out)
{
    return readTakeInSlices(startTime, [&out](const Take& take, size_t begin, size_t end, size_t total) {
        if (begin == 0)
        {
            out.clear();
            out.reserve(kTakeHeaderSize + total * (kEventRecordSize + 3));
            appendTakeHeader(take, static_cast<uint32_t>(total), out);
        }
        for (size_t i = begin; i < end; ++i)
            appendEventRecord(take.events[i], out);
    });
}

}  // namespace Dravlin
