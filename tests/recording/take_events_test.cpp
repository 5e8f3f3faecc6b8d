#include "recording/take_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kChunk = TakeEvents::kEventsPerChunk;

// Event i carries i in its position and, every 100th, a message too long to stay inline.
RecordedEvent numbered(size_t i)
{
    Bytes bytes{0x90, static_cast<uint8_t>(i & 0x7F), 100};
    if (i % 100 == 0)
        bytes.assign(40, static_cast<uint8_t>(i));
    return RecordedEvent{bytes, static_cast<int64_t>(i), 120.0, i / 8.0};
}

void expectNumbered(const TakeEvents& events, size_t count)
{
    ASSERT_EQ(events.size(), count);
    size_t i = 0;
    for (const RecordedEvent& e : events)
    {
        ASSERT_EQ(e.samplePos, static_cast<int64_t>(i)) << i;
        ASSERT_EQ(e.bytes, numbered(i).bytes) << i;
        ++i;
    }
    EXPECT_EQ(i, count);
}

TEST(TakeEvents, GrowsAcrossChunksWithoutMovingAnEvent)
{
    TakeEvents events;
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(events.begin(), events.end());
    std::vector<const RecordedEvent*> addresses;
    const size_t count = 3 * kChunk + 17;
    for (size_t i = 0; i < count; ++i)
    {
        events.push_back(numbered(i));
        addresses.push_back(&events.back());
    }
    expectNumbered(events, count);
    EXPECT_EQ(events.chunkCount(), 4u);
    EXPECT_EQ(events.capacity(), 4 * kChunk);
    EXPECT_EQ(events.front().samplePos, 0);
    EXPECT_EQ(events.back().samplePos, static_cast<int64_t>(count - 1));
    for (size_t i = 0; i < count; i += 511)
        EXPECT_EQ(&events[i], addresses[i]) << "event " << i << " moved";
}

TEST(TakeEvents, RandomAccessIteration)
{
    TakeEvents events;
    for (size_t i = 0; i < kChunk + 10; ++i)
        events.push_back(numbered(i));
    const TakeEvents& view = events;
    auto at = view.begin() + static_cast<std::ptrdiff_t>(kChunk - 1);
    EXPECT_EQ(at->samplePos, static_cast<int64_t>(kChunk - 1));
    EXPECT_EQ((at + 2)->samplePos, static_cast<int64_t>(kChunk + 1));
    EXPECT_EQ(at[3].samplePos, static_cast<int64_t>(kChunk + 2));
    EXPECT_EQ(view.end() - view.begin(), static_cast<std::ptrdiff_t>(events.size()));
    EXPECT_TRUE(view.begin() < at && at <= view.end());
    TakeEvents::const_iterator fromMutable = events.begin() + 5;
    EXPECT_EQ(fromMutable->samplePos, 5);

    // Standard algorithms and containers take the iterators as they are.
    const std::vector<RecordedEvent> copied(events.begin() + 7, events.end());
    ASSERT_EQ(copied.size(), events.size() - 7);
    EXPECT_EQ(copied.front().samplePos, 7);
    EXPECT_TRUE(std::is_sorted(view.begin(), view.end(), [](const RecordedEvent& a, const RecordedEvent& b) {
        return a.samplePos < b.samplePos;
    }));
    for (auto& e : events)
        e.tempo = 90.0;
    EXPECT_EQ(events[kChunk].tempo, 90.0);
}

TEST(TakeEvents, CopiesAreDeepMovesTakeTheStorageOver)
{
    TakeEvents original;
    for (size_t i = 0; i < kChunk + 300; ++i)
        original.push_back(numbered(i));
    TakeEvents copy(original);
    copy[0].bytes[0] = 0x55;
    copy[100].samplePos = -1;
    expectNumbered(original, kChunk + 300);

    TakeEvents assigned{numbered(0), numbered(1)};
    expectNumbered(assigned, 2);
    assigned = original;
    expectNumbered(assigned, kChunk + 300);

    const RecordedEvent* first = &original.front();
    TakeEvents moved(std::move(original));
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(&moved.front(), first);
    assigned = std::move(moved);
    EXPECT_EQ(&assigned.front(), first);
    expectNumbered(assigned, kChunk + 300);

    assigned.clear();
    EXPECT_TRUE(assigned.empty());
    EXPECT_FALSE(assigned.hasStorage());
    assigned.push_back(numbered(0));
    expectNumbered(assigned, 1);
}

TEST(TakeEvents, ReserveAllocatesAheadSoAppendsFindRoom)
{
    TakeEvents events;
    events.reserve(2 * kChunk + 1);
    EXPECT_EQ(events.capacity(), 3 * kChunk);
    EXPECT_TRUE(events.empty());
    for (size_t i = 0; i < 2 * kChunk + 1; ++i)
        events.push_back(numbered(i));
    EXPECT_EQ(events.chunkCount(), 3u);
    events.reserve(10);  // never shrinks
    EXPECT_EQ(events.chunkCount(), 3u);
}

TEST(TakeEvents, StorageAndChunksHandedInAndOutWhole)
{
    TakeEvents events;
    TakeEvents::Chunk* first = TakeEvents::newChunk();
    TakeEvents::Chunk* second = TakeEvents::newChunk();
    TakeEvents::Chunk* third = TakeEvents::newChunk();
    EXPECT_FALSE(events.attachChunk(first)) << "no storage to attach it to";
    EXPECT_FALSE(events.adoptStorage(nullptr));
    ASSERT_TRUE(events.adoptStorage(TakeEvents::newStorage(2)));
    TakeEvents::Storage* another = TakeEvents::newStorage(1);
    EXPECT_FALSE(events.adoptStorage(another)) << "it has storage already";
    TakeEvents::freeStorage(another);
    EXPECT_EQ(events.freeChunkSlots(), 2u);
    EXPECT_EQ(events.room(), 0u);

    EXPECT_TRUE(events.attachChunk(first));
    EXPECT_TRUE(events.attachChunk(second));
    EXPECT_FALSE(events.attachChunk(third)) << "the index is full: nothing grows by itself";
    EXPECT_FALSE(events.attachChunk(nullptr));
    TakeEvents::deleteChunk(third);
    EXPECT_EQ(events.room(), 2 * kChunk);

    for (size_t i = 0; i < 10; ++i)
        events.push_back(numbered(i));
    EXPECT_EQ(&events.front(), static_cast<void*>(first->bytes));

    TakeEvents::Storage* storage = events.releaseStorage();
    EXPECT_TRUE(events.empty());
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->count, 10u);
    TakeEvents other;
    ASSERT_TRUE(other.adoptStorage(storage));
    expectNumbered(other, 10);
    TakeEvents::freeStorage(other.releaseStorage());
    TakeEvents::freeStorage(nullptr);
}

}  // namespace
}  // namespace Dravlin
