#pragma once

#include "public.sdk/source/vst/vstparameters.h"
#include "processor/plugin_ids.h"

#include <cstdint>

namespace Dravlin {

// "Bypass", "Main Mode" and the hidden MIDI-mapping parameters of every channel.
constexpr int32_t kControllerParameterCount = 2 + kMidiMapChannelCount * kMidiMapIndexCount;

// A range parameter as constant data. Plain values and the step count are kept as floats
// and widened (the step count truncated) when the parameter is made.
struct RangeParameterDescription
{
    int32_t id;
    const Steinberg::Vst::TChar* title;
    float minPlain;
    float maxPlain;
    float defaultPlain;
    float stepCount;
    uint8_t readOnly;  // read-only parameters are hidden from the host as well
};

// Makes a RangeParameter (no units, no short title, root unit) and adds it to the container.
Steinberg::Vst::Parameter* addRangeParameter(Steinberg::Vst::ParameterContainer& parameters,
                                             const RangeParameterDescription& description);

// Declares every parameter of the controller; the order is the index the host sees and
// must never change.
void declareControllerParameters(Steinberg::Vst::ParameterContainer& parameters);

}  // namespace Dravlin
