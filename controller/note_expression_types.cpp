#include "controller/note_expression_types.h"

#include <cstdint>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

bool noteExpressionTypeInfo(int32 index, NoteExpressionTypeInfo& info)
{
    // Seen unsigned, a negative index is out of range as well.
    const uint32_t typeId = static_cast<uint32_t>(index);
    if (typeId >= static_cast<uint32_t>(kNoteExpressionTypeCount))
        return false;

    info = NoteExpressionTypeInfo{};
    info.typeId = typeId;
    info.unitId = -1;
    info.valueDesc.minimum = 0.0;
    info.valueDesc.maximum = 1.0;
    // Pan and tuning rest in the centre.
    if (typeId == kPanTypeID || typeId == kTuningTypeID)
    {
        info.valueDesc.defaultValue = 0.5;
        info.flags = NoteExpressionTypeInfo::kIsBipolar;
    }
    return true;
}

}  // namespace Dravlin
