#include "controller/midi_mapping.h"

#include "controller/parameter_list.h"
#include "processor/plugin_ids.h"

#include <cstdint>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

bool midiMappingParameter(int32 busIndex, int16 channel, CtrlNumber controller, ParamID& id)
{
    if (busIndex != 0)
        return false;
    // Seen unsigned, a negative channel is out of range as well.
    const uint16_t channelIndex = static_cast<uint16_t>(channel);
    if (channelIndex >= kMidiMapChannelCount)
        return false;
    const ParamID base = kParamMidiMapBase + static_cast<ParamID>(kMidiMapChannelStride) * channelIndex;

    // Channel pressure and pitch bend come in the other way round from the parameter order.
    int32_t index = -1;
    if (controller >= 0 && controller < kMidiMapPitchBend)
        index = controller;
    else if (controller == kAfterTouch)
        index = kMidiMapChannelPressure;
    else if (controller == kPitchBend)
        index = kMidiMapPitchBend;
    else if (controller == kCtrlProgramChange)
        index = kMidiMapProgramChange;
    if (index < 0)
        return false;

    id = base + static_cast<ParamID>(index);
    return true;
}

}  // namespace Dravlin
