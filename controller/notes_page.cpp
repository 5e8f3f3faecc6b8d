// The chord and scale page: the chord, scales and held notes as rows, and the big keyboard's
// key overlays.

#include "controller/wrenfold_controller.h"

using namespace Steinberg;

namespace Dravlin {

tresult PLUGIN_API WrenfoldController::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    const tresult result = EditControllerEx1::setParamNormalized(tag, value);
    if (result != kResultOk)
        return result;
    refreshNotesPage(NoteFlags{});
    return kResultOk;
}

void WrenfoldController::refreshNotesPage(const NoteFlags& flags)
{
    if (keyboardBgView)
        highlightKeyboard(flags);
}

void WrenfoldController::highlightKeyboard(const NoteFlags&)
{
}

}  // namespace Dravlin
