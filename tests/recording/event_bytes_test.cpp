#include "recording/event_bytes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes counting(size_t n)
{
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t(1));
    return bytes;
}

TEST(EventBytes, ShortMessagesStayInsideLongOnesGoOutOfLine)
{
    for (size_t n : {size_t(0), size_t(1), size_t(3), EventBytes::kInlineCapacity,
                     EventBytes::kInlineCapacity + 1, size_t(300)})
    {
        SCOPED_TRACE(n);
        const Bytes expected = counting(n);
        const EventBytes bytes(expected);
        EXPECT_EQ(bytes.isInline(), n <= EventBytes::kInlineCapacity);
        EXPECT_EQ(bytes.size(), n);
        EXPECT_EQ(bytes.empty(), n == 0);
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
        EXPECT_EQ(static_cast<Bytes>(bytes), expected);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(bytes[i], expected[i]);
        if (n > 0)
        {
            EXPECT_EQ(bytes.data()[n - 1], expected.back());
            EXPECT_EQ(bytes.back(), expected.back());
        }
    }
}

TEST(EventBytes, CopiesAreDeepAndMovesHandOver)
{
    for (size_t n : {size_t(3), size_t(40)})
    {
        SCOPED_TRACE(n);
        EventBytes original(counting(n));
        EventBytes copy(original);
        copy[0] = 0xAA;
        EXPECT_EQ(original, counting(n)) << "the copy has bytes of its own";

        const uint8_t* where = original.data();
        EventBytes moved(std::move(original));
        EXPECT_TRUE(original.empty());
        EXPECT_EQ(moved, counting(n));
        if (!moved.isInline())
        {
            EXPECT_EQ(moved.data(), where) << "a long message is handed over, not copied";
        }

        EventBytes assigned{0x90, 60, 100};
        assigned = std::move(moved);
        EXPECT_EQ(assigned, counting(n));
        assigned = copy;
        EXPECT_EQ(assigned, copy);
        assigned = assigned;  // self-assignment keeps the bytes
        EXPECT_EQ(assigned, copy);
    }
}

TEST(EventBytes, AssignmentsBetweenInlineAndOutOfLine)
{
    EventBytes bytes{0xF0, 0xF7};
    bytes = counting(20);
    EXPECT_FALSE(bytes.isInline());
    // From its own out-of-line bytes to fewer that fit inside: the source is read first.
    bytes.assign(bytes.begin() + 2, bytes.begin() + 5);
    EXPECT_TRUE(bytes.isInline());
    EXPECT_EQ(bytes, (Bytes{3, 4, 5}));
    bytes = {0xC0, 0x05};
    EXPECT_EQ(bytes, (Bytes{0xC0, 0x05}));
    const Bytes list{1, 2, 3, 4};
    bytes.assign(list.begin(), list.end());
    EXPECT_EQ(bytes, list);
    bytes.clear();
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(bytes, list);
    EXPECT_EQ(EventBytes{}, Bytes{});
}

}  // namespace
}  // namespace Dravlin
