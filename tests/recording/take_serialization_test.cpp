#include "recording/take_serialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;

bool sameTake(const Take& a, const Take& b)
{
    if (a.startTime != b.startTime || std::memcmp(&a.sampleRate, &b.sampleRate, 4) != 0
        || a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i)
    {
        const auto& x = a.events[i];
        const auto& y = b.events[i];
        // Bitwise on the doubles so NaNs and signed zeros must survive too.
        if (x.bytes != y.bytes || x.samplePos != y.samplePos || std::memcmp(&x.tempo, &y.tempo, 8) != 0
            || std::memcmp(&x.ppq, &y.ppq, 8) != 0)
            return false;
    }
    return true;
}

Take deserialize(const Bytes& bytes)
{
    return deserializeTake(bytes.data(), bytes.size());
}

TEST(TakeSerialization, KnownBytesOfOneEvent)
{
    Take take{1, 44100.0f, {RecordedEvent{{0xC0, 0x00}, 0, 120.0, 0.0}}};
    const Bytes expected{
        0x01, 0, 0, 0, 0, 0, 0, 0,    0x00, 0x44, 0x2C, 0x47, 0x01, 0, 0, 0, 0, 0,    0, 0, 0, 0,    0,
        0,    0, 0, 0, 0, 0, 0, 0x5E, 0x40, 0,    0,    0,    0,    0, 0, 0, 0, 0x02, 0, 0, 0, 0xC0, 0x00,
    };
    EXPECT_EQ(serializeTake(take), expected);
    EXPECT_TRUE(sameTake(deserialize(expected), take));
}

TEST(TakeSerialization, RoundTripsAnyTake)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Take> takes = {
        Take{},
        Take{-5, 48000.0f, {}},
        Take{INT64_MAX,
             96000.0f,
             {RecordedEvent{{}, INT64_MIN, -0.0, nan},
              RecordedEvent{{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, 12, 133.5, 7.25},
              RecordedEvent{{0x90, 60, 100}, INT64_MAX, 1e300, -1e-300}}},
    };
    Take big{1234, 44100.0f, {}};
    for (int i = 0; i < 1000; ++i)
        big.events.push_back(
            RecordedEvent{Bytes(static_cast<size_t>(i % 7), static_cast<uint8_t>(i)), i, 120.0, i / 4.0});
    takes.push_back(big);

    for (const Take& take : takes)
    {
        const Bytes bytes = serializeTake(take);
        size_t messageBytes = 0;
        for (const auto& e : take.events)
            messageBytes += e.bytes.size();
        EXPECT_EQ(bytes.size(), 16 + 28 * take.events.size() + messageBytes);
        EXPECT_TRUE(sameTake(deserialize(bytes), take)) << take.startTime;
    }
}

TEST(TakeSerialization, EmptyTakeIsSixteenZeroBytes)
{
    EXPECT_EQ(serializeTake(Take{}), Bytes(16, 0));
}

TEST(TakeDeserialization, ShortAndDamagedPayloads)
{
    // 0 bytes, and a null pointer with a size, give an empty take.
    EXPECT_TRUE(sameTake(deserialize({}), Take{}));
    EXPECT_TRUE(sameTake(deserializeTake(nullptr, 1000), Take{}));

    // 4 bytes: the start time does not fit, the sample rate is read from them.
    const Take four = deserialize({0x00, 0x44, 0x2C, 0x47});
    EXPECT_EQ(four.startTime, 0);
    EXPECT_EQ(four.sampleRate, 44100.0f);
    EXPECT_TRUE(four.events.empty());

    // An event count of 5 with no room for any event.
    Bytes header(16, 0);
    header[12] = 5;
    EXPECT_TRUE(deserialize(header).events.empty());

    // A huge count is cut to what the payload can hold before anything is reserved.
    Bytes huge(16 + 28 * 2, 0);
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
    EXPECT_EQ(deserialize(huge).events.size(), 2u);
}

TEST(TakeDeserialization, ByteCountPastTheEndKeepsNoBytes)
{
    Take take{9,
              44100.0f,
              {RecordedEvent{{0x90, 60, 100}, 1, 120.0, 0.5}, RecordedEvent{{0x80, 60, 0}, 2, 121.0, 1.0}}};
    Bytes bytes = serializeTake(take);
    // Overstate the first event's byte count (at offset 16 + 24) so it runs past the end.
    bytes[16 + 24] = 0xFF;
    bytes[16 + 25] = 0xFF;
    const Take back = deserialize(bytes);
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_TRUE(back.events[0].bytes.empty());
    EXPECT_EQ(back.events[0].samplePos, 1);
    // The second record is read from right after the count field, i.e. from the first
    // event's message bytes 90 3C 64 onwards, followed by the real record's 02 00 ...
    EXPECT_EQ(back.events[1].samplePos, 0x02643C90);

    // A count of 0xFFFFFFFF at the very end cannot wrap the bound check.
    Bytes tail = serializeTake(Take{1, 1.0f, {RecordedEvent{{}, 0, 0.0, 0.0}}});
    std::memset(&tail[16 + 24], 0xFF, 4);
    const Take t = deserialize(tail);
    ASSERT_EQ(t.events.size(), 1u);
    EXPECT_TRUE(t.events[0].bytes.empty());
}

TEST(TakeDeserialization, EveryTruncationOfAValidPayloadStaysInBounds)
{
    Take take{77,
              44100.0f,
              {RecordedEvent{{0xC0, 0}, 0, 120.0, 0.0}, RecordedEvent{{0xF0, 1, 2, 3, 0xF7}, 5, 120.0, 0.25},
               RecordedEvent{{0xE0, 0, 0x40}, 9, 120.0, 0.5}}};
    const Bytes full = serializeTake(take);
    for (size_t n = 0; n <= full.size(); ++n)
    {
        // A copy of exactly n bytes so that ASan sees any read past the end.
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        const Take back = deserialize(cut);
        EXPECT_LE(back.events.size(), take.events.size());
        if (n == full.size())
        {
            EXPECT_TRUE(sameTake(back, take));
        }
    }
}

TEST(SummarySerialization, RowsOfTwentyFourBytes)
{
    EXPECT_TRUE(serializeSummaries({}).empty());
    const Bytes bytes =
        serializeSummaries({TakeSummary{0x0102030405060708, 8, 1.0}, TakeSummary{-1, 0, 0.0}});
    ASSERT_EQ(bytes.size(), 48u);
    const Bytes first{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 8, 0, 0,    0,
                      0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0xF0, 0x3F};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 24), first);
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 32), Bytes(8, 0xFF));
}

}  // namespace
}  // namespace Dravlin
