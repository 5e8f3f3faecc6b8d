// The controller built without an editor (the Windows form, until it has a window of its
// own): it makes no view, and what the processor reports for the editor's pages is not kept,
// since nothing could show it.

#include "controller/wrenfold_controller.h"

#include "pluginterfaces/vst/ivstmessage.h"

using namespace Steinberg;

namespace Dravlin {

IPlugView* PLUGIN_API WrenfoldController::createView(FIDString)
{
    return nullptr;
}

tresult PLUGIN_API WrenfoldController::notify(Vst::IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    return ComponentBase::notify(message);
}

tresult PLUGIN_API WrenfoldController::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    return EditControllerEx1::setParamNormalized(tag, value);
}

}  // namespace Dravlin
