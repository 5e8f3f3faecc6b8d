// Audio thread: recorded events into the store when it is free, into the queue of waiting
// events when another thread holds it. The UI thread empties the queue while processing is
// off.

#include "processor/wrenfold_processor.h"

#include <cstdint>
#include <mutex>

namespace Dravlin {

namespace {

// Events the audio thread lets wait at most while it leaves the store to a waiting thread.
constexpr size_t kMostDeferredEvents = 4096;

}  // namespace

void WrenfoldProcessor::appendToCurrentTake(RecordedEvent& event, bool mayStartTake)
{
    if (event.bytes.empty())
        return;
    if (holdStore(true))
    {
        placeEvent(event, mayStartTake);
        return;
    }
    // Another thread has the store: the event waits, in order, and the block goes on.
    if (queueEvent(event, mayStartTake))
        return;
    // Out of memory for the queue as well: waiting is the only way left to keep the event.
    storeLock.lock();
    placeEvent(event, mayStartTake);
}

void WrenfoldProcessor::placeEvent(RecordedEvent& event, bool mayStartTake)
{
    drainPendingEvents(false, drainBudget);
    if (pendingEvents.empty() && applyTakeRule(event, mayStartTake, blockNumber, false))
        return;
    // The reserve ran dry, or events still wait: this one waits behind them, in order. The
    // queue grows by prepared segments, and by one of its own when even those are gone.
    if (queueEvent(event, mayStartTake))
        return;
    // Out of memory for the queue: the take grows here instead, whatever that costs.
    size_t everything = SIZE_MAX;
    drainPendingEvents(true, everything);
    applyTakeRule(event, mayStartTake, blockNumber, true);
}

bool WrenfoldProcessor::queueEvent(RecordedEvent& event, bool mayStartTake)
{
    if (!pendingEvents.push(event, mayStartTake, blockNumber, true))
        return false;
    eventsWaiting.store(true, std::memory_order_release);
    if (pendingEvents.takeOfferRequest())
        storageKeeper->wake();
    return true;
}

bool WrenfoldProcessor::holdStore(bool letWaitersIn)
{
    if (storeLock.owns_lock())
        return true;
    // Another thread waits: let it in, unless that has made many events wait already (a
    // waiter that lost its processor would otherwise use up the queue's prepared room).
    if (letWaitersIn && storeWaiters.any() && pendingEvents.size() < kMostDeferredEvents)
        return false;
    return storeLock.try_lock();
}

void WrenfoldProcessor::releaseStore()
{
    if (!storeLock.owns_lock())
        return;
    const bool wanted = takeStore->reserve().takeRefillRequest();
    storeLock.unlock();
    if (wanted)
        storageKeeper->wake();
}

void WrenfoldProcessor::tryDrainPendingEvents(bool mayAllocate)
{
    // Where the whole queue is to go in, waiters are not let in first: what is about to be
    // reported must hold everything, if the store is free at all.
    size_t everything = SIZE_MAX;
    if (!pendingEvents.empty() && holdStore(!mayAllocate))
        drainPendingEvents(mayAllocate, mayAllocate ? everything : drainBudget);
    releaseStore();
}

void WrenfoldProcessor::flushPendingEvents()
{
    // Only while process is not running: the queue is the audio thread's otherwise, and
    // waiting for a reader here is fine.
    bool wanted = false;
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        size_t everything = SIZE_MAX;
        drainPendingEvents(true, everything);
        pendingEvents.trim();
        wanted = takeStore->reserve().takeRefillRequest();
    }
    if (wanted)
        storageKeeper->wake();
}

void WrenfoldProcessor::drainPendingEvents(bool mayAllocate, size_t& budget)
{
    if (pendingEvents.empty())
        return;
    for (; budget > 0 && !pendingEvents.empty(); --budget)
    {
        auto& entry = pendingEvents.front();
        if (!applyTakeRule(entry.event, entry.mayStartTake, entry.block, mayAllocate))
            break;
        pendingEvents.pop();
    }
    eventsWaiting.store(!pendingEvents.empty(), std::memory_order_release);
}

}  // namespace Dravlin
