#pragma once

#include "pluginterfaces/vst/ivstnoteexpression.h"

namespace Dravlin {

// Volume, pan, tuning, vibrato, expression and brightness: the same six on every bus and
// channel. Their index is their type id.
constexpr Steinberg::int32 kNoteExpressionTypeCount = 6;

// False for an index outside 0..5, and info is then left alone.
bool noteExpressionTypeInfo(Steinberg::int32 index, Steinberg::Vst::NoteExpressionTypeInfo& info);

}  // namespace Dravlin
