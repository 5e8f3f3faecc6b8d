#include "recording/midi_file_writer.h"
#include "recording/take_store.h"
#include "tests/recording/midi_file_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

using namespace MidiFileTest;
using Bytes = std::vector<uint8_t>;

const Bytes kHeader = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0xE0};

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<FileEvent> parsed(const Bytes& file)
{
    std::vector<FileEvent> events;
    EXPECT_TRUE(parseMidiFile(file, events));
    return events;
}

std::vector<Bytes> messagesOf(const std::vector<FileEvent>& events)
{
    std::vector<Bytes> out;
    for (const FileEvent& e : events)
        out.push_back(e.message);
    return out;
}

std::vector<int64_t> ticksOf(const std::vector<FileEvent>& events)
{
    std::vector<int64_t> out;
    for (const FileEvent& e : events)
        out.push_back(e.tick);
    return out;
}

// Events one after another, each a sample later and a quarter note later than the last.
std::vector<RecordedEvent> inSequence(const std::vector<Bytes>& messages)
{
    std::vector<RecordedEvent> events;
    for (size_t i = 0; i < messages.size(); ++i)
        events.push_back(event(messages[i], int64_t(i), double(i)));
    return events;
}

TEST(MidiFileWriter, EmptyTakeIsHeaderTrackAndEndOfTrack)
{
    EXPECT_EQ(TakeStore::writeMidiFile(TakeEvents{}),
              (Bytes{0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01,
                     0xE0, 0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x2F, 0x00}));
}

const Bytes kStartOfTakeTrack = {0x00, 0xC0, 0x00, 0x00, 0xB0, 0x65, 0x00, 0x00, 0xB0,
                                 0x64, 0x00, 0x00, 0xB0, 0x06, 0x30, 0x00, 0xB0, 0x26,
                                 0x00, 0x00, 0xB0, 0x65, 0x7F, 0x00, 0xB0, 0x64, 0x7F};

TEST(MidiFileWriter, StartOfTakeMessagesLieAtTickZeroInRecordedOrder)
{
    EXPECT_EQ(TakeStore::writeMidiFile(startOfTake()),
              concat({kHeader,
                      {0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x1F},
                      kStartOfTakeTrack,
                      {0x00, 0xFF, 0x2F, 0x00}}));
}

TEST(MidiFileWriter, NotesFollowWithDeltaTimesFromAbsoluteTicks)
{
    auto events = startOfTake();
    events.push_back(event({0x90, 0x3C, 0x64}, 96000, 2.0));
    events.push_back(event({0x80, 0x3C, 0x00}, 144000, 3.0));
    EXPECT_EQ(TakeStore::writeMidiFile(events),
              concat({kHeader,
                      {0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x29},
                      kStartOfTakeTrack,
                      {0x87, 0x40, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}}));
}

TEST(MidiFileWriter, OrdersBySamplePositionAndKeepsRecordedOrderOfEqualPositions)
{
    // A long take, so the start-of-take messages must survive a real sort among many events.
    auto events = startOfTake();
    std::vector<Bytes> expected;
    for (const RecordedEvent& e : events)
        expected.push_back(e.bytes);
    const Bytes lateNoteOff = {0x81, 0x30, 0x00};
    expected.push_back(lateNoteOff);
    for (int i = 1; i <= 1000; ++i)
    {
        const Bytes note = {uint8_t(i % 2 ? 0x90 : 0x80), uint8_t(i % 128), 0x40};
        events.push_back(event(note, 1000 * i, i / 10.0));
        expected.push_back(note);
        if (i == 500)
        {
            // Note off and note on of one pitch at one position: the off must stay first.
            events.push_back(event({0x82, 0x3C, 0x00}, 1000 * i, i / 10.0));
            events.push_back(event({0x92, 0x3C, 0x64}, 1000 * i, i / 10.0));
            expected.push_back({0x82, 0x3C, 0x00});
            expected.push_back({0x92, 0x3C, 0x64});
            expected.push_back({0xA2, 0x3C, 0x10});
        }
    }
    // Appended late but earlier in the project: sorted in between, and after the events
    // already recorded at its own position.
    events.push_back(event(lateNoteOff, 500, 0.01));
    events.push_back(event({0xA2, 0x3C, 0x10}, 500000, 50.0));

    EXPECT_EQ(messagesOf(parsed(TakeStore::writeMidiFile(events))), expected);
}

struct RepeatCase
{
    const char* name;
    std::vector<Bytes> recorded;
    std::vector<Bytes> written;
};

TEST(MidiFileWriter, SkipsOnlyRepeatedPitchBendsAndControllerValues)
{
    const RepeatCase cases[] = {
        {"bend repeated", {{0xE0, 0x00, 0x40}, {0xE0, 0x00, 0x40}}, {{0xE0, 0x00, 0x40}}},
        {"bend away and back",
         {{0xE0, 0x00, 0x40}, {0xE0, 0x01, 0x40}, {0xE0, 0x00, 0x40}},
         {{0xE0, 0x00, 0x40}, {0xE0, 0x01, 0x40}, {0xE0, 0x00, 0x40}}},
        {"bend repeated on another channel",
         {{0xE0, 0x00, 0x40}, {0xE1, 0x00, 0x40}},
         {{0xE0, 0x00, 0x40}, {0xE1, 0x00, 0x40}}},
        {"first bend at the top", {{0xE0, 0x7F, 0x7F}}, {{0xE0, 0x7F, 0x7F}}},
        {"controller repeated", {{0xB0, 0x07, 0x64}, {0xB0, 0x07, 0x64}}, {{0xB0, 0x07, 0x64}}},
        {"same value on another controller",
         {{0xB0, 0x07, 0x64}, {0xB0, 0x0A, 0x64}},
         {{0xB0, 0x07, 0x64}, {0xB0, 0x0A, 0x64}}},
        {"same controller on another channel",
         {{0xB0, 0x07, 0x64}, {0xBF, 0x07, 0x64}},
         {{0xB0, 0x07, 0x64}, {0xBF, 0x07, 0x64}}},
        {"controller away and back",
         {{0xB3, 0x07, 0x64}, {0xB3, 0x07, 0x65}, {0xB3, 0x07, 0x64}},
         {{0xB3, 0x07, 0x64}, {0xB3, 0x07, 0x65}, {0xB3, 0x07, 0x64}}},
        {"first controller value 0", {{0xB0, 0x40, 0x00}}, {{0xB0, 0x40, 0x00}}},
        {"program change repeated", {{0xC0, 0x05}, {0xC0, 0x05}}, {{0xC0, 0x05}, {0xC0, 0x05}}},
        {"channel pressure repeated", {{0xD0, 0x30}, {0xD0, 0x30}}, {{0xD0, 0x30}, {0xD0, 0x30}}},
        {"note repeated", {{0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x64}}, {{0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x64}}},
        {"short bends repeated", {{0xE0, 0x00}, {0xE0, 0x00}}, {{0xE0, 0x00}, {0xE0, 0x00}}},
        {"short controllers repeated", {{0xB0, 0x07}, {0xB0, 0x07}}, {{0xB0, 0x07}, {0xB0, 0x07}}},
        {"long bend sets the last value",
         {{0xE0, 0x00, 0x40, 0x00}, {0xE0, 0x00, 0x40}},
         {{0xE0, 0x00, 0x40, 0x00}}},
        {"controller number above 127 repeated",
         {{0xB0, 0x87, 0x64}, {0xB0, 0x87, 0x64}},
         {{0xB0, 0x87, 0x64}, {0xB0, 0x87, 0x64}}},
        {"first controller value FF", {{0xB0, 0x07, 0xFF}, {0xB0, 0x07, 0xFF}}, {{0xB0, 0x07, 0xFF}}},
        {"empty message", {{}, {0x90, 0x3C, 0x64}}, {{0x90, 0x3C, 0x64}}},
    };
    for (const RepeatCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messagesOf(parsed(TakeStore::writeMidiFile(inSequence(c.recorded)))), c.written);
    }
}

TEST(MidiFileWriter, SkippedEventMovesNoTick)
{
    const std::vector<RecordedEvent> events = {
        event({0xB0, 0x07, 0x64}, 10, 1.0),
        event({0xB0, 0x07, 0x64}, 20, 2.0),
        event({}, 25, 2.5),
        event({0x90, 0x3C, 0x64}, 30, 3.0),
    };
    const auto written = parsed(TakeStore::writeMidiFile(events));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].delta, 480u);
    EXPECT_EQ(written[1].delta, 960u);
}

TEST(MidiFileWriter, TickIsNearestWithHalvesToEven)
{
    const struct
    {
        double ticks;  // ppq x 480
        uint32_t expected;
    } cases[] = {{0.0, 0},  {0.5, 0},  {1.5, 2},  {2.5, 2},  {3.5, 4},     {479.5, 480},      {480.5, 480},
                 {0.49, 0}, {0.51, 1}, {1.25, 1}, {1.75, 2}, {960.0, 960}, {480000.0, 480000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ticks);
        const auto written =
            parsed(TakeStore::writeMidiFile(TakeEvents{event({0x90, 0x3C, 0x64}, 0, c.ticks / 480.0)}));
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].delta, c.expected);
    }
}

TEST(MidiFileWriter, SystemExclusiveIsWrittenWithItsLength)
{
    Bytes long200 = {0xF0};
    for (int i = 0; i < 200; ++i)
        long200.push_back(uint8_t(i & 0x7F));
    long200.push_back(0xF7);
    Bytes long200Written = {0x00, 0xF0, 0x81, 0x49};
    long200Written.insert(long200Written.end(), long200.begin() + 1, long200.end());

    const struct
    {
        const char* name;
        Bytes recorded;
        Bytes track;
    } cases[] = {
        {"identity request",
         {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
         {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
        {"without closing F7", {0xF0, 0x01, 0x02}, {0x00, 0xF0, 0x02, 0x01, 0x02}},
        {"F0 alone", {0xF0}, {0x00, 0xF0, 0x00}},
        {"two-byte length", long200, long200Written},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TakeStore::writeMidiFile(TakeEvents{event(c.recorded, 0, 0.0)}),
                  concat({kHeader,
                          {0x4D, 0x54, 0x72, 0x6B},
                          {0, 0, 0, uint8_t(c.track.size() + 4)},
                          c.track,
                          {0x00, 0xFF, 0x2F, 0x00}}));
    }
}

// Bytes that are no complete channel message or system-exclusive message would break the
// reading of everything after them when written bare; they go in the escape form.
TEST(MidiFileWriter, IncompleteOrSystemMessagesAreEscapedAndTheRestStaysReadable)
{
    const struct
    {
        const char* name;
        Bytes recorded;
        Bytes written;  // after the delta-time
    } cases[] = {
        {"timing clock", {0xF8}, {0xF7, 0x01, 0xF8}},
        {"end-of-track lookalike", {0xFF, 0x2F, 0x00}, {0xF7, 0x03, 0xFF, 0x2F, 0x00}},
        {"lone F7", {0xF7}, {0xF7, 0x01, 0xF7}},
        {"note on without velocity", {0x90, 0x3C}, {0xF7, 0x02, 0x90, 0x3C}},
        {"program change with an extra byte", {0xC0, 0x00, 0x00}, {0xF7, 0x03, 0xC0, 0x00, 0x00}},
        {"data byte with bit 7", {0x90, 0x3C, 0xFF}, {0xF7, 0x03, 0x90, 0x3C, 0xFF}},
        {"no status byte", {0x3C, 0x40}, {0xF7, 0x02, 0x3C, 0x40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<RecordedEvent> events = {event(c.recorded, 0, 0.0),
                                                   event({0x80, 0x3C, 0x00}, 1, 1.0)};
        const Bytes track =
            concat({{0x00}, c.written, {0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}});
        const Bytes file = TakeStore::writeMidiFile(events);
        EXPECT_EQ(file, concat({kHeader, {0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, uint8_t(track.size())}, track}));
        const auto written = parsed(file);
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[0].form, Form::Escape);
        EXPECT_EQ(written[0].message, c.recorded);
        EXPECT_EQ(written[1].message, (Bytes{0x80, 0x3C, 0x00}));
    }
}

// Positions that would make a tick run backwards, fall below zero or leave the range that
// four-byte delta-times reach: each message is still written, in order of sample position,
// at the nearest tick that keeps the file valid.
TEST(MidiFileWriter, TicksNeverRunBackwardsOrLeaveTheFourByteRange)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int64_t max = kMidiFileMaxTick;
    const struct
    {
        const char* name;
        std::vector<double> ppq;
        std::vector<int64_t> ticks;
    } cases[] = {
        {"backwards jump waits for the position to catch up",
         {1.0, 2.0, 1.5, 1.9, 3.0},
         {480, 960, 960, 960, 1440}},
        {"rounding jitter", {1.0, 0.999, 1.001, 1.002}, {480, 480, 480, 481}},
        {"before the project start", {-2.0, -1.0, -0.001, 0.0, 1.0}, {0, 0, 0, 0, 480}},
        {"far before the project start", {-1e300, -inf, -4.5e6, 0.5}, {0, 0, 0, 240}},
        {"not a number", {1.0, nan, 2.0}, {480, 480, 960}},
        {"not a number first", {nan, 1.0}, {0, 480}},
        {"last tick in range", {(max - 1) / 480.0, max / 480.0, (max + 1) / 480.0}, {max - 1, max, max}},
        {"beyond 32 bits", {4.5e6, 1e300, inf, 1.0}, {max, max, max, max}},
        {"one huge leap", {0.0, 1e12}, {0, max}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<RecordedEvent> events;
        for (size_t i = 0; i < c.ppq.size(); ++i)
            events.push_back(event({0x90, uint8_t(i), 0x40}, int64_t(i), c.ppq[i]));
        const auto written = parsed(TakeStore::writeMidiFile(events));
        EXPECT_EQ(ticksOf(written), c.ticks);
        ASSERT_EQ(written.size(), events.size());
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i].message, events[i].bytes);
    }
}

TEST(MidiFileWriter, StartOfTakeAfterMessagesBeforeTheProjectStart)
{
    // Count-in material before the project start sorts ahead of the start-of-take messages
    // at sample position 0; all of it goes at tick 0 and the later material keeps its ticks.
    auto events = startOfTake();
    events.push_back(event({0x90, 0x3C, 0x64}, -48000, -2.0));
    events.push_back(event({0x80, 0x3C, 0x00}, -24000, -1.0));
    events.push_back(event({0x90, 0x3E, 0x64}, 24000, 1.0));
    const auto written = parsed(TakeStore::writeMidiFile(events));
    ASSERT_EQ(written.size(), 10u);
    EXPECT_EQ(written[0].message, (Bytes{0x90, 0x3C, 0x64}));
    EXPECT_EQ(written[1].message, (Bytes{0x80, 0x3C, 0x00}));
    EXPECT_EQ(written[2].message, (Bytes{0xC0, 0x00}));
    EXPECT_EQ(written[8].tick, 0);
    EXPECT_EQ(written[9].tick, 480);
}

TEST(MidiFileWriter, AnyPositionsGiveAValidFileWithEveryMessage)
{
    std::mt19937_64 random(20240611);
    const double specials[] = {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               1e300,
                               -1e300,
                               4.5e6,
                               -4.5e6,
                               std::numeric_limits<double>::denorm_min(),
                               -0.0};
    std::vector<RecordedEvent> events;
    for (int i = 0; i < 5000; ++i)
    {
        double ppq;
        switch (random() % 4)
        {
            case 0: ppq = specials[random() % std::size(specials)]; break;
            case 1: ppq = std::uniform_real_distribution<double>(-1e7, 1e7)(random); break;
            default: ppq = std::uniform_real_distribution<double>(-10.0, 1000.0)(random); break;
        }
        const auto samplePos = static_cast<int64_t>(random() % 2000) - 1000;
        events.push_back(event({0x90, uint8_t(i & 0x7F), uint8_t((i >> 7) & 0x7F)}, samplePos, ppq));
    }
    const auto written = parsed(TakeStore::writeMidiFile(events));
    ASSERT_EQ(written.size(), events.size());

    std::vector<const RecordedEvent*> order;
    for (const auto& e : events)
        order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const RecordedEvent* a, const RecordedEvent* b) {
        return a->samplePos < b->samplePos;
    });
    for (size_t i = 0; i < written.size(); ++i)
    {
        EXPECT_EQ(written[i].message, order[i]->bytes);
        EXPECT_LE(written[i].tick, kMidiFileMaxTick);
    }
}

TEST(MidiFileWriter, VariableLengthQuantities)
{
    const struct
    {
        uint32_t value;
        Bytes encoded;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {480, {0x83, 0x60}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {(1u << 21) - 1, {0xFF, 0xFF, 0x7F}},
        {1u << 21, {0x81, 0x80, 0x80, 0x00}},
        {(1u << 28) - 1, {0xFF, 0xFF, 0xFF, 0x7F}},
        {1u << 28, {0x81, 0x80, 0x80, 0x80, 0x00}},
        {0xFFFFFFFFu, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        Bytes out = {0xAA};
        TakeStore::writeVarLen(c.value, out);
        EXPECT_EQ(out, concat({{0xAA}, c.encoded}));
    }
}

TEST(MidiFileWriter, BigEndianNumbersAppend)
{
    Bytes out = {0xAA};
    writeUInt32BE(0x01020304u, out);
    writeUInt16BE(0x01E0, out);
    writeUInt32BE(0xFFFFFFFFu, out);
    writeUInt16BE(0, out);
    EXPECT_EQ(out, (Bytes{0xAA, 0x01, 0x02, 0x03, 0x04, 0x01, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
}

TEST(MidiFileWriter, ExportWritesTheSlotsEvents)
{
    TakeStore store(2, true);
    store.setTempo(120.0);
    Take& take = store.startTake(0);
    take.events.push_back(event({0x90, 0x3C, 0x64}, 96000, 2.0));
    const Bytes file = store.exportMidi(0);
    EXPECT_EQ(file, TakeStore::writeMidiFile(take.events));
    EXPECT_EQ(messagesOf(parsed(file)), (std::vector<Bytes>{{0xC0, 0x00}, {0x90, 0x3C, 0x64}}));
    EXPECT_EQ(store.exportMidi(1), TakeStore::writeMidiFile(TakeEvents{}));
}

}  // namespace
}  // namespace Dravlin
