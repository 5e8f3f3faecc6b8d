// The keeper against a store that this test changes as the audio thread would: only while
// holding the store lock, and only through the store's own operations.

#include "recording/storage_keeper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Dravlin {
namespace {

class Keeper : public testing::Test
{
protected:
    // Whether, within a few seconds, the store reaches the state `done` sees (under the lock).
    template <typename Done>
    bool eventually(Done&& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until)
        {
            {
                std::lock_guard<std::mutex> lock(storeMutex);
                if (done())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    bool reserveIsFull() const
    {
        return store.reserve().chunkRoom() == 0 && store.reserve().storageRoom() == 0;
    }

    // Appends until the current take holds `count` events, waking the keeper as the audio
    // thread does whenever the reserve asks for it.
    void growTo(size_t count)
    {
        for (;;)
        {
            bool wake = false;
            {
                std::lock_guard<std::mutex> lock(storeMutex);
                Take& take = store.take(0);
                if (take.events.size() >= count)
                    return;
                store.append(take,
                             RecordedEvent{{0x90, 60, 100}, static_cast<int64_t>(take.events.size()), 0, 0});
                wake = store.reserve().takeRefillRequest();
            }
            if (wake)
                keeper.wake();
        }
    }

    TakeStore store{kTakeSlotCount, true};
    std::mutex storeMutex;
    StorageKeeper keeper{store, storeMutex};
};

TEST_F(Keeper, StartFillsTheReserveBeforeReturning)
{
    EXPECT_FALSE(keeper.running());
    ASSERT_TRUE(keeper.start());
    EXPECT_TRUE(keeper.running());
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        EXPECT_TRUE(reserveIsFull());
    }
    EXPECT_TRUE(keeper.start()) << "already running";
    keeper.stop();
    EXPECT_FALSE(keeper.running());
    keeper.stop();
}

TEST_F(Keeper, RefillsGrowsTheIndexAheadAndFreesWhatDroppedOut)
{
    ASSERT_TRUE(keeper.start());
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        store.startTake(0);
    }
    // Far past the index a new take starts with, so the keeper must have grown it ahead.
    const size_t chunks = 2 * StorageKeeper::kFirstChunkSlots + 3;
    growTo(chunks * TakeEvents::kEventsPerChunk);
    EXPECT_TRUE(eventually([&] {
        const TakeEvents& events = store.take(0).events;
        return reserveIsFull() && events.freeChunkSlots() >= StorageKeeper::kIndexSlack;
    }));

    // Five more takes: the long one falls out and is freed over there.
    for (int i = 0; i < kTakeSlotCount; ++i)
    {
        {
            std::lock_guard<std::mutex> lock(storeMutex);
            store.pushDown();
            store.startTake(0);
            store.reserve().takeRefillRequest();
        }
        keeper.wake();
    }
    EXPECT_TRUE(eventually([&] {
        TakeEvents::Storage* retired = store.reserve().takeRetired();
        StorageReserve::freeRetired(retired);  // (only if the keeper had not come yet)
        return retired == nullptr && reserveIsFull();
    }));
    keeper.stop();
}

TEST_F(Keeper, StopFreesWhatDroppedOutMeanwhileAndTheStoreThenFreesForItself)
{
    ASSERT_TRUE(keeper.start());
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        store.startTake(0);
        store.pushDown();
        store.startTake(0);
        for (int i = 0; i < kTakeSlotCount; ++i)
        {
            store.pushDown();
            store.startTake(0);
        }
        // Not woken: what retired is still waiting when stop comes.
    }
    keeper.stop();
    std::lock_guard<std::mutex> lock(storeMutex);
    EXPECT_EQ(store.reserve().takeRetired(), nullptr);
    store.pushDown();
    EXPECT_EQ(store.reserve().takeRetired(), nullptr) << "no keeper: freed on the spot";
}

}  // namespace
}  // namespace Dravlin
