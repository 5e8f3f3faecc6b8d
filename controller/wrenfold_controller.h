#pragma once

#include "analysis/note_state.h"
#include "recording/take.h"
#include "update/update_checker.h"

#include "ui/views/icontrollistener.h"
#include "ui/views/iviewlistener.h"
#include "ui/vst3/vst3editordelegate.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <memory>
#include <vector>

namespace Dravlin {

// The edit controller: declares the parameters, answers the host's MIDI-mapping and
// note-expression questions, keeps the editor zoom in the controller state, makes the
// editor and is its delegate. Unless said otherwise, everything runs on the host's UI thread.
class WrenfoldController : public Steinberg::Vst::EditControllerEx1,
                           public Steinberg::Vst::INoteExpressionController,
                           public Ui::VST3EditorDelegate,
                           public Ui::IControlListener,
                           public Ui::ViewListenerAdapter,
                           public Steinberg::Vst::IMidiMapping
{
public:
    WrenfoldController();
    ~WrenfoldController() override;

    // The factory's create function: a new controller as its IEditController, holding one reference.
    static Steinberg::FUnknown* createInstance(void*);

    // FUnknown; IUnitInfo is deliberately not offered: the controller has no units.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    REFCOUNT_METHODS(EditControllerEx1)

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;

    // IConnectionPoint
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;

    // IEditController
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) SMTG_OVERRIDE;
    // "editor" gives the editor, sized for the stored zoom; any other name gives none.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) SMTG_OVERRIDE;

    // INoteExpressionController
    Steinberg::int32 PLUGIN_API getNoteExpressionCount(Steinberg::int32 busIndex,
                                                       Steinberg::int16 channel) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getNoteExpressionInfo(
        Steinberg::int32 busIndex, Steinberg::int16 channel, Steinberg::int32 noteExpressionIndex,
        Steinberg::Vst::NoteExpressionTypeInfo& info) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getNoteExpressionStringByValue(
        Steinberg::int32 busIndex, Steinberg::int16 channel, Steinberg::Vst::NoteExpressionTypeID id,
        Steinberg::Vst::NoteExpressionValue valueNormalized, Steinberg::Vst::String128 string) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getNoteExpressionValueByString(
        Steinberg::int32 busIndex, Steinberg::int16 channel, Steinberg::Vst::NoteExpressionTypeID id,
        const Steinberg::Vst::TChar* string,
        Steinberg::Vst::NoteExpressionValue& valueNormalized) SMTG_OVERRIDE;

    // IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                              Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) SMTG_OVERRIDE;

    // VST3EditorDelegate. While an editor is open, a restored controller state leaves the
    // zoom alone; the editor's own zoom changes are kept.
    void didOpen(Ui::VST3Editor* editor) override;
    void willClose(Ui::VST3Editor* editor) override;
    void onZoomChanged(Ui::VST3Editor* editor, double newZoom) override;

    // IControlListener
    void valueChanged(Ui::CControl* control) override;

    double getZoomFactor() const { return zoomFactor; }
    Steinberg::int32 getOpenEditorCount() const { return openEditorCount; }

private:
    std::vector<TakeSummary> summaries;
    std::unique_ptr<UpdateChecker> updateChecker;
    double zoomFactor = 1.0;  // stored as given; views clamp it when they are made
    Steinberg::int32 openEditorCount = 0;
    Take displayedTake;
    std::unique_ptr<NoteState> noteState;
};

}  // namespace Dravlin
