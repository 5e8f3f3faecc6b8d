#pragma once

#include "pluginterfaces/vst/vsttypes.h"
#include "recording/event_bytes.h"

#include <cstdint>

namespace Dravlin {

// Normalized 0..1 to a MIDI data byte, nearest integer; NaN and values <= 0 give 0.
uint8_t toMidiDataByte(float value);

// A point of a hidden MIDI-mapping parameter (ids 1000..3399) as raw MIDI; leaves `bytes`
// empty for indices without a MIDI form. Points truncate where events round, so a value
// of exactly k/127 gives back k.
void mappingPointToMidiBytes(Steinberg::Vst::ParamID id, double value, EventBytes& bytes);
bool isMidiMappingParameter(Steinberg::Vst::ParamID id);

// A note-expression value on MIDI channel `channel` (low four bits used).
void noteExpressionToMidiBytes(uint32_t typeId, double value, uint8_t channel, EventBytes& bytes);

// Legacy MIDI controller output as the host delivers it.
void legacyControllerToMidiBytes(uint8_t controlNumber, int8_t channel, int8_t value, int8_t value2,
                                 EventBytes& bytes);

}  // namespace Dravlin
