#pragma once

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Dravlin {

// The hidden parameter through which the host delivers a MIDI controller (0..127), channel
// pressure (kAfterTouch), pitch bend (kPitchBend) or program changes (kCtrlProgramChange) of
// one channel (0..15) on event bus 0. False for anything else; id is then left alone.
bool midiMappingParameter(Steinberg::int32 busIndex, Steinberg::int16 channel,
                          Steinberg::Vst::CtrlNumber controller, Steinberg::Vst::ParamID& id);

}  // namespace Dravlin
