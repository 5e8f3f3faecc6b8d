#pragma once

// Every value here is stored in host projects or crosses between the processor and the
// controller: once shipped, none of them may change.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>

namespace Dravlin {

// Class ids: hosts find the two components by them in the factory and in saved projects.
inline const Steinberg::FUID kWrenfoldProcessorUID(0x8492895E, 0x741555CD, 0x93C7E4D5, 0xA5A119DF);
inline const Steinberg::FUID kWrenfoldControllerUID(0x96977B4B, 0xA4985A9B, 0x86C0057B, 0x39A1BDF0);

// Parameter ids, automated and saved by hosts.
constexpr Steinberg::Vst::ParamID kParamMainMode = 1;        // editor page: 0, 0.5, 1.0 normalized
constexpr Steinberg::Vst::ParamID kParamBypass = 101;        // on above 0.5
constexpr Steinberg::Vst::ParamID kParamMidiMapBase = 1000;  // hidden MIDI-mapping parameters
constexpr int32_t kMidiMapChannelCount = 16;                 // one block of ids per MIDI channel
constexpr int32_t kMidiMapChannelStride = 150;               // ids per MIDI channel block
constexpr int32_t kMidiMapPitchBend = 128;                   // index in a block after the 128 controllers
constexpr int32_t kMidiMapChannelPressure = 129;             // index in a block: channel pressure
constexpr int32_t kMidiMapProgramChange = 130;               // index in a block: program change
constexpr int32_t kMidiMapIndexCount = 131;                  // indices 0..130 are used in every block

// Message ids and attribute keys between the processor and the controller.
constexpr const char* kMsgNotesInfo = "notes-info";              // processor: the held notes changed
constexpr const char* kAttrNotesInfo = "notes-info-string";      // one flag byte per note
constexpr const char* kMsgSummaryUpdate = "rec-summary-update";  // processor: the takes' rows
constexpr const char* kAttrSummaryData = "rec-summary-data";     // serialised summary rows
constexpr const char* kMsgRecRequest = "rec-request";            // controller: send me this take
constexpr const char* kAttrStartTime = "rec-start-time";         // the take's start time (int64)
constexpr const char* kMsgRecResponse = "rec-response";          // processor: the requested take
constexpr const char* kAttrResponseData = "rec-response-data";   // the serialised take
constexpr const char* kMsgSummarySave = "summary-save";          // controller: write this take to a file
constexpr const char* kAttrFileLocation = "file-location";       // the file's path, as bytes

}  // namespace Dravlin
