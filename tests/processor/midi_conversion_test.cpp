/*
 * Fixes the exact MIDI bytes that normalized values, mapping parameters, note expressions and
 * legacy controllers turn into. Each test runs a table of cases through one conversion, with
 * out-of-range values, NaN and inputs that have no MIDI form among them; for those last the result
 * must be empty.
 */
#include "processor/midi_conversion.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Steinberg::Vst;

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;
// NaN is neither below nor above a limit, so a clamp made of comparisons alone can let it through.
// The cases expect it to act as 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MidiConversion, DataBytesRoundToNearest)
{
    struct Case
    {
        float value;
        int byte;
    };
    // The value is scaled by 127 and rounded: 0.5 gives 63.5 and so 64, 0.004 gives 0.508 and so
    // 1.
    const Case cases[] = {
        {1.0f, 127},
        {1.5f, 127},
        {0.5f, 64},
        {0.004f, 1},
        {0.0f, 0},
        {-0.3f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 127},
        {63.0f / 127.0f, 63},
        {0.005f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toMidiDataByte(c.value), c.byte) << c.value;
}

TEST(MidiConversion, MappingParameterPoints)
{
    struct Case
    {
        ParamID id;
        double value;
        Bytes bytes;
    };
    // Ids start at 1000 with 150 to a channel: 1374 is 1000 + 2 * 150 + 74, controller 74 on
    // channel 2. Offsets 0 to 127 are controllers, 128 bend, 129 channel pressure, 130 program
    // change; 131 to 149 give no bytes.
    const Case cases[] = {
        {1374, 64.0 / 127.0, {0xB2, 0x4A, 0x40}},
        {1000, 1.0, {0xB0, 0x00, 0x7F}},
        {1000, 2.0, {0xB0, 0x00, 0x7F}},  // clamped
        {1000, -1.0, {0xB0, 0x00, 0x00}},
        {1000, kNaN, {0xB0, 0x00, 0x00}},
        {1127, 126.0 / 127.0, {0xB0, 0x7F, 0x7E}},  // exact k/127 gives back k
        {1128, 0.5, {0xE0, 0x7F, 0x3F}},            // bend 8191, truncated
        {1128, 8192.0 / 16383.0, {0xE0, 0x00, 0x40}},
        {1128, 1.0, {0xE0, 0x7F, 0x7F}},
        {1128, kNaN, {0xE0, 0x00, 0x00}},
        {1129, 1.0, {0xD0, 0x7F}},
        {1130, 3.0 / 127.0, {0xC0, 0x03}},
        {3380, 5.0 / 127.0, {0xCF, 0x05}},
        {1131, 0.5, {}},
        {1149, 0.5, {}},
        {3399, 0.5, {}},
        {999, 0.5, {}},
        {3400, 0.5, {}},
        {1, 0.5, {}},
        {101, 1.0, {}},
    };
    for (const Case& c : cases)
    {
        EventBytes bytes{0x55};  // must be replaced or cleared
        mappingPointToMidiBytes(c.id, c.value, bytes);
        EXPECT_EQ(bytes, c.bytes) << c.id << " " << c.value;
    }
    EXPECT_TRUE(isMidiMappingParameter(1000));
    // The last of 16 * 150 ids: it belongs to the range although it converts to nothing.
    EXPECT_TRUE(isMidiMappingParameter(3399));
    EXPECT_FALSE(isMidiMappingParameter(999));
    EXPECT_FALSE(isMidiMappingParameter(3400));
}

TEST(MidiConversion, NoteExpressions)
{
    struct Case
    {
        uint32_t type;
        double value;
        uint8_t channel;
        Bytes bytes;
    };
    // Tuning reaches the ends of the bend at 0.3 and 0.7 with 8192 at 0.5, so 0.6 lies halfway up.
    // Type 100000 has no controller of its own and uses its low seven bits, 32.
    const Case cases[] = {
        {kTuningTypeID, 0.5, 0, {0xE0, 0x00, 0x40}},
        {kTuningTypeID, 0.7, 1, {0xE1, 0x7F, 0x7F}},
        {kTuningTypeID, 0.9, 1, {0xE1, 0x7F, 0x7F}},
        {kTuningTypeID, 0.3, 0, {0xE0, 0x00, 0x00}},
        {kTuningTypeID, 0.0, 0, {0xE0, 0x00, 0x00}},
        {kTuningTypeID, 0.6, 0, {0xE0, 0x7F, 0x5F}},  // bend 12287
        {kTuningTypeID, kNaN, 0, {0xE0, 0x00, 0x00}},
        {kVolumeTypeID, 0.5, 2, {0xB2, 7, 0x40}},
        {kPanTypeID, 1.0, 0, {0xB0, 10, 0x7F}},
        {kVibratoTypeID, 0.0, 0, {0xB0, 1, 0x00}},
        {kExpressionTypeID, 0.25, 0, {0xB0, 11, 32}},
        {kBrightnessTypeID, 2.0, 15, {0xBF, 74, 0x7F}},
        {100000, 0.5, 0, {0xB0, 32, 0x40}},
        {kVolumeTypeID, 0.5, 0x12, {0xB2, 7, 0x40}},  // only the low four bits of the channel
    };
    for (const Case& c : cases)
    {
        EventBytes bytes;
        noteExpressionToMidiBytes(c.type, c.value, c.channel, bytes);
        EXPECT_EQ(bytes, c.bytes) << c.type << " " << c.value;
    }
}

TEST(MidiConversion, LegacyControllerOutput)
{
    struct Case
    {
        uint8_t controller;
        int8_t channel, value, value2;
        Bytes bytes;
    };
    // Values keep their low seven bits, so -1 becomes 0x7F. Bend (129) and poly pressure (131)
    // also send value2, as the last byte.
    const Case cases[] = {
        {7, 1, 100, 0, {0xB1, 0x07, 0x64}},
        {0, 15, -1, 0, {0xBF, 0x00, 0x7F}},
        {127, 17, 5, 0, {0xB1, 0x7F, 0x05}},  // channel reduced to four bits
        {128, 0, 90, 0, {0xD0, 0x5A}},
        {129, 2, 0, 64, {0xE2, 0x00, 0x40}},
        {131, 3, 60, 70, {0xA3, 0x3C, 0x46}},
        {130, 0, 5, 0, {}},
        {132, 0, 5, 0, {}},
        {255, 0, 5, 0, {}},
    };
    for (const Case& c : cases)
    {
        EventBytes bytes{0x55};
        legacyControllerToMidiBytes(c.controller, c.channel, c.value, c.value2, bytes);
        EXPECT_EQ(bytes, c.bytes) << int(c.controller);
    }
}

}  // namespace
}  // namespace Dravlin
