#include "recording/take_store.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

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

    const int64_t before = Platform::currentTimeMillis();
    Take& take = store.startTake(0);
    const int64_t after = Platform::currentTimeMillis();

    EXPECT_GE(take.startTime, before);
    EXPECT_LE(take.startTime, after);
    EXPECT_EQ(take.sampleRate, 48000.0f);
    ASSERT_EQ(take.events.size(), 1u);
    EXPECT_EQ(take.events[0].bytes, (Bytes{0xC0, 0x00}));
    EXPECT_EQ(take.events[0].samplePos, 0);
    EXPECT_EQ(take.events[0].ppq, 0.0);
    EXPECT_EQ(take.events[0].tempo, 96.0);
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
