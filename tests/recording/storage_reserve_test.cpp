#include "recording/storage_reserve.h"

#include <gtest/gtest.h>

namespace Dravlin {
namespace {

TEST(StorageReserve, HoldsWhatItWasMadeForAndAsksForMore)
{
    StorageReserve reserve;
    EXPECT_EQ(reserve.takeChunk(), nullptr);
    EXPECT_EQ(reserve.takeStorage(), nullptr);
    EXPECT_FALSE(reserve.takeRefillRequest());
    EXPECT_EQ(reserve.chunkRoom(), StorageReserve::kChunks);
    EXPECT_EQ(reserve.storageRoom(), StorageReserve::kStorages);

    std::vector<TakeEvents::Chunk*> chunks;
    for (size_t i = 0; i < StorageReserve::kChunks; ++i)
    {
        chunks.push_back(TakeEvents::newChunk());
        EXPECT_TRUE(reserve.addChunk(chunks.back()));
    }
    TakeEvents::Chunk* extra = TakeEvents::newChunk();
    EXPECT_FALSE(reserve.addChunk(extra)) << "full: the chunk stays the caller's";
    TakeEvents::deleteChunk(extra);
    EXPECT_FALSE(reserve.addChunk(nullptr));
    for (size_t i = 0; i < StorageReserve::kStorages; ++i)
        EXPECT_TRUE(reserve.addStorage(TakeEvents::newStorage(4)));
    TakeEvents::Storage* extraStorage = TakeEvents::newStorage(4);
    EXPECT_FALSE(reserve.addStorage(extraStorage));
    TakeEvents::freeStorage(extraStorage);
    EXPECT_EQ(reserve.chunkRoom(), 0u);
    EXPECT_EQ(reserve.storageRoom(), 0u);
    EXPECT_FALSE(reserve.takeRefillRequest()) << "adding asks for nothing";

    // Every take asks for a refill, once until it is read.
    TakeEvents::Chunk* chunk = reserve.takeChunk();
    EXPECT_EQ(chunk, chunks.back());
    EXPECT_TRUE(reserve.takeRefillRequest());
    EXPECT_FALSE(reserve.takeRefillRequest());
    TakeEvents::deleteChunk(chunk);
    TakeEvents::freeStorage(reserve.takeStorage());
    EXPECT_TRUE(reserve.takeRefillRequest());
    reserve.requestRefill();
    EXPECT_TRUE(reserve.takeRefillRequest());
    EXPECT_EQ(reserve.chunkRoom(), 1u);
    EXPECT_EQ(reserve.storageRoom(), 1u);
    // What is left is freed with the reserve.
}

TEST(StorageReserve, RetiredStorageWaitsInALinkedList)
{
    StorageReserve reserve;
    reserve.retire(nullptr);
    EXPECT_FALSE(reserve.takeRefillRequest());
    EXPECT_EQ(reserve.takeRetired(), nullptr);

    TakeEvents::Storage* parts[3];
    for (auto*& storage : parts)
    {
        TakeEvents events;
        events.push_back(
            RecordedEvent{{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xF7}, 1, 0.0, 0.0});
        storage = events.releaseStorage();
        reserve.retire(storage);
    }
    EXPECT_TRUE(reserve.takeRefillRequest());
    TakeEvents::Storage* list = reserve.takeRetired();
    EXPECT_EQ(list, parts[2]);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(list->next, parts[1]);
    EXPECT_EQ(list->next->next, parts[0]);
    EXPECT_EQ(reserve.takeRetired(), nullptr);
    StorageReserve::freeRetired(list);

    // Retired and never taken: freed with the reserve.
    TakeEvents events;
    events.push_back(RecordedEvent{{0x90, 60, 1}, 0, 0.0, 0.0});
    reserve.retire(events.releaseStorage());
}

}  // namespace
}  // namespace Dravlin
