#include "processor/midi_conversion.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "processor/plugin_ids.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

// NaN counts as the low end: both clamps must yield a value that converts safely.
double clampOrLow(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    return std::clamp(value, low, high);
}

void pitchBendBytes(uint8_t channel, int32_t bend, EventBytes& bytes)
{
    bytes.setMessage(static_cast<uint8_t>(0xE0 | (channel & 0x0F)), static_cast<uint8_t>(bend & 0x7F),
                     static_cast<uint8_t>((bend >> 7) & 0x7F));
}

}  // namespace

uint8_t toMidiDataByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 127;
    return static_cast<uint8_t>(std::lroundf(value * 127.0f));
}

bool isMidiMappingParameter(ParamID id)
{
    return id >= kParamMidiMapBase && id < kParamMidiMapBase + kMidiMapChannelCount * kMidiMapChannelStride;
}

void mappingPointToMidiBytes(ParamID id, double value, EventBytes& bytes)
{
    bytes.clear();
    if (!isMidiMappingParameter(id))
        return;
    const uint32_t n = id - kParamMidiMapBase;
    const auto channel = static_cast<uint8_t>(n / kMidiMapChannelStride);
    const auto index = static_cast<int32_t>(n % kMidiMapChannelStride);
    const auto data = static_cast<uint8_t>(clampOrLow(value * 127.0, 0.0, 127.0));

    if (index < 128)
        bytes.setMessage(static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(index), data);
    else if (index == kMidiMapPitchBend)
        pitchBendBytes(channel, static_cast<int32_t>(clampOrLow(value * 16383.0, 0.0, 16383.0)), bytes);
    else if (index == kMidiMapChannelPressure)
        bytes.setMessage(static_cast<uint8_t>(0xD0 | channel), data);
    else if (index == kMidiMapProgramChange)
        bytes.setMessage(static_cast<uint8_t>(0xC0 | channel), data);
}

void noteExpressionToMidiBytes(uint32_t typeId, double value, uint8_t channel, EventBytes& bytes)
{
    channel &= 0x0F;
    if (typeId == kTuningTypeID)
    {
        // The tuning in units of the 48-semitone bend range every take announces.
        const double t = clampOrLow((value - 0.5) * 5.0, -1.0, 1.0);
        pitchBendBytes(channel, static_cast<int32_t>(std::lround((t + 1.0) * 8191.5)), bytes);
        return;
    }

    uint8_t controller = 0;
    switch (typeId)
    {
        case kVolumeTypeID: controller = 7; break;
        case kPanTypeID: controller = 10; break;
        case kVibratoTypeID: controller = 1; break;
        case kExpressionTypeID: controller = 11; break;
        case kBrightnessTypeID: controller = 74; break;
        default: controller = static_cast<uint8_t>(typeId & 0x7F); break;
    }
    bytes.setMessage(static_cast<uint8_t>(0xB0 | channel), controller,
                     toMidiDataByte(static_cast<float>(value)));
}

void legacyControllerToMidiBytes(uint8_t controlNumber, int8_t channel, int8_t value, int8_t value2,
                                 EventBytes& bytes)
{
    const auto ch = static_cast<uint8_t>(static_cast<uint8_t>(channel) & 0x0F);
    const auto v1 = static_cast<uint8_t>(static_cast<uint8_t>(value) & 0x7F);
    const auto v2 = static_cast<uint8_t>(static_cast<uint8_t>(value2) & 0x7F);
    bytes.clear();
    if (controlNumber < 128)
        bytes.setMessage(static_cast<uint8_t>(0xB0 | ch), controlNumber, v1);
    else if (controlNumber == kAfterTouch)
        bytes.setMessage(static_cast<uint8_t>(0xD0 | ch), v1);
    else if (controlNumber == kPitchBend)
        bytes.setMessage(static_cast<uint8_t>(0xE0 | ch), v1, v2);
    else if (controlNumber == kCtrlPolyPressure)
        bytes.setMessage(static_cast<uint8_t>(0xA0 | ch), v1, v2);
}

}  // namespace Dravlin
