#include "recording/event_kind.h"

#include "recording/event_bytes.h"

#include <gtest/gtest.h>

namespace Dravlin {
namespace {

TEST(DecodeEventKind, StatusBytesAndDataBytes)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        int32_t kind;
        int channel, data1, data2;
    };
    const Case cases[] = {
        {{}, Other, 0, 0, 0},
        {{0x90, 0x3C, 0x00}, NoteOff, 0, 60, 0},
        {{0x90, 0x3C}, NoteOff, 0, 60, 0},  // a note on without velocity
        {{0x9F, 0x3C, 0x40}, NoteOn, 15, 60, 64},
        {{0x85, 0x3C, 0x40}, NoteOff, 5, 60, 64},
        {{0xA1, 0x3C, 0x22}, PolyPressure, 1, 60, 34},
        {{0xB2, 0x7B, 0x00}, AllNotesOff, 2, 123, 0},
        {{0xB2, 0x78, 0x00}, ControlChange, 2, 120, 0},
        {{0xB2, 0x7A, 0x00}, ControlChange, 2, 122, 0},
        {{0xB2, 0x7C, 0x00}, ControlChange, 2, 124, 0},
        {{0xB2, 0x7F, 0x00}, ControlChange, 2, 127, 0},
        {{0xC3, 0x05}, ProgramChange, 3, 5, 0},
        {{0xD4, 0x50}, ChannelPressure, 4, 80, 0},
        {{0xE6, 0x00, 0x40}, PitchBend, 6, 0, 64},
        {{0xF8}, System, 8, 0, 0},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, System, 0, 0x7E, 0x7F},
        {{0x3C, 0x40}, Other, 12, 64, 0},
        {{0x00}, Other, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // The bytes of a vector, and those of a recorded event read in place.
        const EventBytes recorded(c.bytes);
        for (const DecodedEvent& d :
             {decodeEventKind(c.bytes), decodeEventKind(recorded.data(), recorded.size())})
        {
            EXPECT_EQ(d.kind, c.kind);
            EXPECT_EQ(d.channel, c.channel);
            EXPECT_EQ(d.data1, c.data1);
            EXPECT_EQ(d.data2, c.data2);
        }
    }
}

TEST(DecodeEventKind, InPlaceReadsOnlyTheBytesItIsGiven)
{
    // A long message kept out of line, and a note on of which only the status byte counts.
    std::vector<uint8_t> sysex(40, 0x11);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    const EventBytes recorded(sysex);
    ASSERT_FALSE(recorded.isInline());
    EXPECT_EQ(decodeEventKind(recorded.data(), recorded.size()).kind, System);

    const uint8_t noteOn[] = {0x93, 0x3C, 0x64};
    const DecodedEvent statusOnly = decodeEventKind(noteOn, 1);
    EXPECT_EQ(statusOnly.kind, NoteOff) << "a velocity that is not there counts as 0";
    EXPECT_EQ(statusOnly.channel, 3);
    EXPECT_EQ(statusOnly.data1, 0);

    EXPECT_EQ(decodeEventKind(nullptr, 3).kind, Other);
    EXPECT_EQ(decodeEventKind(noteOn, 0).kind, Other);
}

}  // namespace
}  // namespace Dravlin
