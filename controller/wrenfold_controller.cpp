#include "controller/wrenfold_controller.h"

#include "controller/controller_link.h"
#include "controller/controller_state.h"
#include "controller/midi_mapping.h"
#include "controller/note_expression_types.h"
#include "controller/parameter_list.h"
#include "processor/plugin_ids.h"
#include "update/update_endpoint.h"
#include "editor/single_event_table_delegate.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/ustring.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

// The editor page that a normalized "Main Mode" value selects. Anything that is neither
// zero, nor 1 or more, is the middle page; a NaN compares as neither and so selects the
// first page.
const TChar* pageName(ParamValue value)
{
    if (value >= 1.0)
        return STR16("SETTINGS");
    if (value > 0.0 || value < 0.0)
        return STR16("CHORD AND SCALE");
    return STR16("EVENTS");
}

}  // namespace

WrenfoldController::WrenfoldController()
: updateChecker(std::make_unique<UpdateChecker>(kUpdateUserAgent))
, noteState(std::make_unique<NoteState>())
, link(std::make_shared<ControllerLink>(this))
{
}

WrenfoldController::~WrenfoldController()
{
    // First of all: no task may start working on what goes away below.
    link->detach();
    noteState.reset();
    displayedTake.events.clear();
    keyboardBitmaps = KeyboardBitmaps();
    chordHeaderFont = nullptr;
    tableSummaryFont = nullptr;
    chordNameFont = nullptr;
    chordDetailsFont = nullptr;
    iconSelected = nullptr;
    iconUnselected = nullptr;
    updateChecker.reset();
    summaries.clear();
    tableDelegate = nullptr;
    tableDelegates.clear();
}

FUnknown* WrenfoldController::createInstance(void*)
{
    return static_cast<IEditController*>(new WrenfoldController());
}

tresult PLUGIN_API WrenfoldController::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, INoteExpressionController::iid, INoteExpressionController)
    // EditController rather than EditControllerEx1: the latter would answer IUnitInfo.
    return EditController::queryInterface(iid, obj);
}

tresult PLUGIN_API WrenfoldController::initialize(FUnknown* context)
{
    // The base only notices a second call when the first one brought a host context.
    if (parameters.getParameterCount() > 0)
        return kResultFalse;
    const tresult result = EditControllerEx1::initialize(context);
    if (result != kResultOk)
        return result;
    declareControllerParameters(parameters);
    return kResultOk;
}

tresult PLUGIN_API WrenfoldController::terminate()
{
    // Tasks posted before do nothing; those posted after an initialize work again.
    link->detach();
    link = std::make_shared<ControllerLink>(this);
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API WrenfoldController::connect(IConnectionPoint* other)
{
    return ComponentBase::connect(other);
}

tresult PLUGIN_API WrenfoldController::setComponentState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    bool bypass = false;
    if (!streamer.readBool(bypass))
        return kResultFalse;
    setParamNormalized(kParamBypass, bypass ? 1.0 : 0.0);
    // The processor stores the page selector as its normalized value.
    float mainMode = 0.0f;
    if (!streamer.readFloat(mainMode))
        return kResultFalse;
    setParamNormalized(kParamMainMode, static_cast<ParamValue>(mainMode));
    return kResultOk;
}

tresult PLUGIN_API WrenfoldController::setState(IBStream* state)
{
    const std::optional<double> zoom = readControllerState(state);
    if (!zoom)
        return kResultFalse;
    // An open editor keeps the zoom the user sees.
    if (openEditorCount == 0)
        zoomFactor = *zoom;
    return kResultOk;
}

tresult PLUGIN_API WrenfoldController::getState(IBStream* state)
{
    return writeControllerState(state, zoomFactor) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API WrenfoldController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // The base looks the index up with a throwing at(), and no exception may reach the host.
    if (paramIndex < 0 || paramIndex >= getParameterCount())
        return kResultFalse;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API WrenfoldController::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                             String128 string)
{
    if (tag != kParamMainMode)
        return EditControllerEx1::getParamStringByValue(tag, valueNormalized, string);
    UString(string, str16BufferSize(String128)).assign(pageName(valueNormalized));
    return kResultOk;
}

int32 PLUGIN_API WrenfoldController::getNoteExpressionCount(int32, int16)
{
    return kNoteExpressionTypeCount;
}

tresult PLUGIN_API WrenfoldController::getNoteExpressionInfo(int32, int16, int32 noteExpressionIndex,
                                                             NoteExpressionTypeInfo& info)
{
    return noteExpressionTypeInfo(noteExpressionIndex, info) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API WrenfoldController::getNoteExpressionStringByValue(int32, int16, NoteExpressionTypeID,
                                                                      NoteExpressionValue, String128)
{
    return kResultFalse;
}

tresult PLUGIN_API WrenfoldController::getNoteExpressionValueByString(int32, int16, NoteExpressionTypeID,
                                                                      const TChar*, NoteExpressionValue&)
{
    return kResultFalse;
}

tresult PLUGIN_API WrenfoldController::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                                   CtrlNumber midiControllerNumber,
                                                                   ParamID& id)
{
    return midiMappingParameter(busIndex, channel, midiControllerNumber, id) ? kResultOk : kResultFalse;
}

}  // namespace Dravlin
