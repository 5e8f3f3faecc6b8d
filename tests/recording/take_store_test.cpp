#include "recording/take_store.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;

RecordedEvent event(Bytes bytes, int64_t samplePos, double ppq = 0.0)
{
    return RecordedEvent{std::move(bytes), samplePos, 120.0, ppq};
}

// Begins a take the way the process block does: push the others down unless slot 0 is empty.
Take& beginTake(TakeStore& store)
{
    if (store.take(0).startTime != 0)
        store.pushDown();
    return store.startTake(0);
}

TEST(TakeStore, NewStoreIsEmpty)
{
    TakeStore store(kTakeSlotCount, true);
    EXPECT_EQ(store.countTakes(), 0);
    EXPECT_TRUE(store.summaries().empty());
    EXPECT_EQ(store.findTake(0), &store.take(0));  // an empty slot has start time 0
    EXPECT_EQ(store.findTake(12345), nullptr);
    EXPECT_EQ(store.getSampleRate(), 44100.0f);
    EXPECT_EQ(store.getTempo(), 0.0);
}

TEST(TakeStore, StartTakeResetsTheSlotAndOpensWithAProgramChange)
{
    TakeStore store(kTakeSlotCount, true);
    store.setTempo(96.0);
    store.setSampleRate(48000.0f);
    Take& first = store.startTake(0);
    for (int i = 0; i < 20; ++i)
        first.events.push_back(event({0x90, 60, 100}, 1000 + i, 3.0));

    const int64_t firstStart = first.startTime;
    const int64_t before = Platform::currentTimeMillis();
    Take& take = store.startTake(0);
    const int64_t after = Platform::currentTimeMillis();

    EXPECT_GE(take.startTime, before);
    EXPECT_LE(take.startTime, std::max(after, firstStart + 1));
    EXPECT_EQ(take.sampleRate, 48000.0f);
    ASSERT_EQ(take.events.size(), 1u);
    EXPECT_EQ(take.events[0].bytes, (Bytes{0xC0, 0x00}));
    EXPECT_EQ(take.events[0].samplePos, 0);
    EXPECT_EQ(take.events[0].ppq, 0.0);
    EXPECT_EQ(take.events[0].tempo, 96.0);
}

// A take's start time is its identifier in messages and in the take list: takes that begin
// within one millisecond (a loop and a note in one block) must still be told apart.
TEST(TakeStore, TakesBegunWithinOneMillisecondHaveStartTimesOfTheirOwn)
{
    TakeStore store(kTakeSlotCount, true);
    int64_t previous = 0;
    for (int i = 0; i < 50; ++i)
    {
        store.pushDown();
        const int64_t start = store.startTake(0).startTime;
        EXPECT_GT(start, previous) << i;
        previous = start;
    }
    std::set<int64_t> kept;
    for (int slot = 0; slot < kTakeSlotCount; ++slot)
        kept.insert(store.take(slot).startTime);
    EXPECT_EQ(kept.size(), static_cast<size_t>(kTakeSlotCount));
}

TEST(TakeStore, StartTakeWithoutProgramChangeOpensEmpty)
{
    TakeStore store(2, false);
    EXPECT_TRUE(store.startTake(0).events.empty());
    EXPECT_EQ(store.countTakes(), 1);
}

TEST(TakeStore, SixTakesKeepTheNewestFive)
{
    TakeStore store(kTakeSlotCount, true);
    std::vector<int64_t> starts;
    for (int i = 0; i < 6; ++i)
    {
        Take& take = beginTake(store);
        take.startTime = 1000 + i;  // distinct identifiers, as takes seconds apart would have
        take.events.push_back(event({0x90, static_cast<uint8_t>(60 + i), 100}, 10 * i));
        starts.push_back(take.startTime);
    }

    EXPECT_EQ(store.countTakes(), 5);
    EXPECT_EQ(store.findTake(starts[0]), nullptr);
    const auto rows = store.summaries();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t slot = 0; slot < rows.size(); ++slot)
    {
        const int64_t expected = starts[5 - slot];  // newest first
        EXPECT_EQ(rows[slot].startTime, expected);
        EXPECT_EQ(rows[slot].eventCount, 2);
        ASSERT_EQ(store.findTake(expected), &store.take(static_cast<int32_t>(slot)));
        EXPECT_EQ(store.take(static_cast<int32_t>(slot)).events.back().bytes[1], 65 - slot);
    }
}

TEST(TakeStore, PushDownEmptiesSlotZero)
{
    TakeStore store(3, true);
    store.startTake(0).events.push_back(event({0x90, 60, 1}, 5));
    const Take copy = store.take(0);
    store.pushDown();
    EXPECT_EQ(store.take(0).startTime, 0);
    EXPECT_EQ(store.take(0).sampleRate, 0.0f);
    EXPECT_TRUE(store.take(0).events.empty());
    EXPECT_EQ(store.take(1).startTime, copy.startTime);
    EXPECT_EQ(store.take(1).events.size(), copy.events.size());
    EXPECT_EQ(store.countTakes(), 1);
}

TEST(TakeStore, EqualStartTimesFindTheNewerTake)
{
    TakeStore store(kTakeSlotCount, true);
    store.startTake(0).startTime = 777;
    store.pushDown();
    Take& newer = store.startTake(0);
    newer.startTime = 777;
    EXPECT_EQ(store.findTake(777), &store.take(0));
}

TEST(TakeStore, SummarySecondsUseTheStoresCurrentRate)
{
    struct Case
    {
        int64_t lastPos;
        float storeRate;
        double seconds;
    };
    const Case cases[] = {
        {0, 44100.0f, 0.0},  // only the start-of-take messages
        {44100, 44100.0f, 1.0},
        {44100, 48000.0f, static_cast<double>(44100.0f / 48000.0f)},
        {-22050, 44100.0f, -0.5},  // positions before the project start
    };
    for (const Case& c : cases)
    {
        TakeStore store(kTakeSlotCount, true);
        Take& take = store.startTake(0);
        for (int i = 0; i < 6; ++i)
            take.events.push_back(event({0xB0, 0x65, 0}, 0));
        if (c.lastPos != 0)
            take.events.push_back(event({0x90, 60, 100}, c.lastPos));
        store.setSampleRate(c.storeRate);

        const auto rows = store.summaries();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].seconds, c.seconds) << c.lastPos << " at " << c.storeRate;
        EXPECT_EQ(rows[0].eventCount, c.lastPos != 0 ? 8 : 7);
        EXPECT_EQ(store.summary(0).seconds, rows[0].seconds);
    }
}

// What another thread handed in ahead of need: storage for two takes and four chunks.
void fillReserve(TakeStore& store)
{
    while (store.reserve().storageRoom() > 0)
        store.reserve().addStorage(TakeEvents::newStorage(16));
    while (store.reserve().chunkRoom() > 0)
        store.reserve().addChunk(TakeEvents::newChunk());
}

TEST(TakeStore, TakesBeginAndGrowInStorageFromTheReserve)
{
    TakeStore store(kTakeSlotCount, true);
    StorageReserve& reserve = store.reserve();
    EXPECT_FALSE(store.canGrowWithoutAllocating(true));
    fillReserve(store);
    ASSERT_EQ(reserve.storageCount(), StorageReserve::kStorages);
    ASSERT_EQ(reserve.chunkCount(), StorageReserve::kChunks);
    EXPECT_TRUE(store.canGrowWithoutAllocating(true));

    Take& take = store.startTake(0);
    EXPECT_EQ(reserve.storageCount(), StorageReserve::kStorages - 1);
    EXPECT_EQ(reserve.chunkCount(), StorageReserve::kChunks - 1);
    // The reserve covers every chunk it holds; only after that must the store allocate.
    const size_t covered = StorageReserve::kChunks * TakeEvents::kEventsPerChunk;
    for (size_t i = take.events.size(); i < covered; ++i)
    {
        ASSERT_TRUE(store.canGrowWithoutAllocating(false)) << i;
        store.append(take, event({0x90, 60, 100}, static_cast<int64_t>(i)));
    }
    EXPECT_EQ(reserve.chunkCount(), 0u);
    EXPECT_EQ(take.events.chunkCount(), StorageReserve::kChunks);
    EXPECT_FALSE(store.canGrowWithoutAllocating(false));
    EXPECT_FALSE(store.canGrowWithoutAllocating(true)) << "a storage left, but no chunk for it";
    store.append(take, event({0x80, 60, 0}, static_cast<int64_t>(covered)));
    ASSERT_EQ(take.events.size(), covered + 1);
    EXPECT_EQ(take.events.back().bytes, (Bytes{0x80, 60, 0}));
}

TEST(TakeStore, DroppedTakesWaitInTheReserveWhileReleasingElsewhere)
{
    TakeStore store(kTakeSlotCount, true);
    store.setReleaseElsewhere(true);
    std::vector<size_t> sizes;
    for (int i = 0; i < kTakeSlotCount + 2; ++i)
    {
        Take& take = beginTake(store);
        for (int k = 0; k < i; ++k)
            take.events.push_back(event({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xF7}, k));
        sizes.push_back(take.events.size());
    }
    EXPECT_EQ(store.countTakes(), kTakeSlotCount);

    // The two oldest wait, newest retired first, their events untouched.
    TakeEvents::Storage* retired = store.reserve().takeRetired();
    ASSERT_NE(retired, nullptr);
    EXPECT_EQ(retired->count, sizes[1]);
    ASSERT_NE(retired->next, nullptr);
    EXPECT_EQ(retired->next->count, sizes[0]);
    EXPECT_EQ(retired->next->next, nullptr);
    EXPECT_EQ(store.reserve().takeRetired(), nullptr);
    StorageReserve::freeRetired(retired);

    // Emptying a slot retires its storage as well.
    const size_t before = store.take(0).events.size();
    store.startTake(0);
    retired = store.reserve().takeRetired();
    ASSERT_NE(retired, nullptr);
    EXPECT_EQ(retired->count, before);
    StorageReserve::freeRetired(retired);

    // Freed on the spot otherwise.
    store.setReleaseElsewhere(false);
    for (int i = 0; i < kTakeSlotCount; ++i)
        beginTake(store).events.push_back(event({0x90, 60, 1}, 1));
    EXPECT_EQ(store.reserve().takeRetired(), nullptr);
}

// Destroyed with storage handed in, a take waiting to be freed and takes in the slots: the
// sanitizer build reports any of it left behind.
TEST(TakeStore, DestroyedWithStorageInEveryPlace)
{
    TakeStore store(2, true);
    fillReserve(store);
    store.setReleaseElsewhere(true);
    for (int i = 0; i < 3; ++i)
        beginTake(store).events.push_back(
            event({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xF7}, 1));
    EXPECT_EQ(store.countTakes(), 2);
}

TEST(TakeStore, SummaryOfExtremePositionsDoesNotOverflow)
{
    TakeStore store(1, false);
    Take& take = store.startTake(0);
    take.events.push_back(event({0x90, 60, 1}, INT64_MIN));
    take.events.push_back(event({0x80, 60, 0}, INT64_MAX));
    EXPECT_EQ(store.summaries().size(), 1u);  // UBSan would flag a signed overflow here
}

}  // namespace
}  // namespace Dravlin
