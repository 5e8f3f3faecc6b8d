#include "editor/event_kind_names.h"

#include "recording/event_kind.h"

namespace Dravlin {

const char* eventKindName(int32_t kind)
{
    static const char* const kNames[] = {"On",       "Off",   "Poly Pressure", "CC",      "PC",
                                         "Pressure", "Pitch", "Sysex",         "All Off", "Other"};
    static_assert(sizeof kNames / sizeof kNames[0] == Other + 1, "a name for every kind");
    return kind >= NoteOn && kind <= Other ? kNames[kind] : kNames[Other];
}

}  // namespace Dravlin
