#pragma once

#include <cstdint>

namespace Dravlin {

// The name the event table shows for an EventKind: "On", "Off", "Poly Pressure", "CC", "PC",
// "Pressure", "Pitch", "Sysex", "All Off", "Other"; a value that is no kind is "Other" too.
const char* eventKindName(int32_t kind);

}  // namespace Dravlin
