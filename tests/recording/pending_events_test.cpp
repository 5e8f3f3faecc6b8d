#include "recording/pending_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kFirstRoom = PendingEvents::kFirstSegments * PendingEvents::kEntriesPerSegment;

// Event n: a note on, or every seventh a long message that names n, in bytes borrowed
// from `scratch`, which the caller overwrites once the event is in the queue.
RecordedEvent eventNumber(size_t n, Bytes& scratch)
{
    RecordedEvent event;
    event.samplePos = static_cast<int64_t>(n);
    if (n % 7 == 0)
    {
        scratch.assign(40 + n % 50, static_cast<uint8_t>(n & 0x7F));
        scratch.front() = 0xF0;
        scratch.back() = 0xF7;
        event.bytes.borrow(scratch.data(), scratch.size());
    }
    else
    {
        event.bytes.setMessage(0x90, static_cast<uint8_t>(n & 0x7F), 100);
    }
    return event;
}

::testing::AssertionResult isEventNumber(const PendingEvents::Entry& entry, size_t n)
{
    Bytes expected;
    const RecordedEvent made = eventNumber(n, expected);
    if (entry.event.samplePos != made.samplePos || entry.event.bytes != made.bytes
        || entry.mayStartTake != (n % 3 == 0))
        return ::testing::AssertionFailure() << "entry " << n;
    return ::testing::AssertionSuccess();
}

TEST(PendingEvents, KeepsOrderAcrossSegmentsAndCopiesWhatIsBorrowed)
{
    PendingEvents queue;
    Bytes scratch;
    size_t pushed = 0;
    size_t popped = 0;
    // Far more than the first segments hold, taken out now and then so that emptied
    // segments come round again.
    for (int round = 0; round < 4; ++round)
    {
        for (size_t i = 0; i < kFirstRoom; ++i, ++pushed)
        {
            RecordedEvent event = eventNumber(pushed, scratch);
            ASSERT_TRUE(queue.push(event, pushed % 3 == 0, 1, true)) << pushed;
            scratch.assign(scratch.size(), 0xEE);  // what the host lent is gone
        }
        for (size_t i = 0; i < kFirstRoom / 2; ++i, ++popped)
        {
            ASSERT_TRUE(isEventNumber(queue.front(), popped));
            queue.pop();
        }
    }
    EXPECT_EQ(queue.size(), pushed - popped);
    for (; !queue.empty(); ++popped)
    {
        ASSERT_TRUE(isEventNumber(queue.front(), popped));
        queue.pop();
    }
    EXPECT_EQ(popped, pushed);
    queue.trim();
}

TEST(PendingEvents, GrowsByTheOfferAndOtherwiseOnlyWhereItMayAllocate)
{
    PendingEvents queue;
    Bytes scratch;
    size_t n = 0;
    // Until the first segments are full, of entries or of long messages' bytes.
    auto fill = [&] {
        const size_t before = n;
        for (;; ++n)
        {
            RecordedEvent event = eventNumber(n, scratch);
            if (!queue.push(event, n % 3 == 0, 1, false))
            {
                EXPECT_TRUE(event.bytes == eventNumber(n, scratch).bytes)
                    << "a refused event is left as it was";
                return n - before;
            }
        }
    };
    EXPECT_GT(fill(), kFirstRoom / 2);
    EXPECT_FALSE(queue.takeOfferRequest());

    ASSERT_TRUE(queue.wantsOffer());
    queue.offer(PendingEvents::newSegments(2));
    EXPECT_FALSE(queue.wantsOffer());
    EXPECT_GT(fill(), PendingEvents::kEntriesPerSegment) << "both offered segments in use";
    EXPECT_TRUE(queue.wantsOffer()) << "the offer was taken";
    EXPECT_TRUE(queue.takeOfferRequest());
    EXPECT_FALSE(queue.takeOfferRequest()) << "asked for once";

    RecordedEvent grown = eventNumber(n, scratch);
    ASSERT_TRUE(queue.push(grown, n % 3 == 0, 1, true)) << "a segment of its own";
    ++n;
    for (size_t i = 0; i < n; ++i)
    {
        ASSERT_TRUE(isEventNumber(queue.front(), i));
        queue.pop();
    }
    EXPECT_TRUE(queue.empty());
}

TEST(PendingEvents, AMessageLongerThanASegmentHoldsGetsBytesOfItsOwn)
{
    PendingEvents queue;
    Bytes dump(PendingEvents::kBytesPerSegment + 1, 0x12);
    RecordedEvent event;
    event.bytes.borrow(dump.data(), dump.size());
    ASSERT_TRUE(queue.push(event, false, 1, true));
    const Bytes expected = dump;
    dump.assign(dump.size(), 0);
    EXPECT_FALSE(queue.front().event.bytes.isBorrowed());
    EXPECT_EQ(queue.front().event.bytes, expected);
    queue.pop();
}

}  // namespace
}  // namespace Dravlin
