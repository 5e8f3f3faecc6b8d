#pragma once

#include "analysis/note_state.h"
#include "editor/keyboard_bitmaps.h"
#include "editor/take_file_requester.h"
#include "recording/take.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/icontrollistener.h"
#include "ui/views/iviewlistener.h"
#include "ui/vst3/vst3editordelegate.h"
#include "update/update_checker.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CTextButton;
class CTextLabel;
class CView;
class CViewContainer;
}  // namespace Ui

namespace Dravlin {

class ControllerLink;
class SingleEventTableDelegate;

constexpr int32_t kWhiteKeyOverlayCount = 38;
constexpr int32_t kBlackKeyOverlayCount = 27;

// The edit controller: declares the parameters, answers the host's MIDI-mapping and
// note-expression questions, keeps the editor zoom in the controller state, makes the
// editor and is its delegate. Unless said otherwise, everything runs on the host's UI thread.
class WrenfoldController : public Steinberg::Vst::EditControllerEx1,
                           public Steinberg::Vst::INoteExpressionController,
                           public Ui::VST3EditorDelegate,
                           public Ui::IControlListener,
                           public Ui::ViewListenerAdapter,
                           public Steinberg::Vst::IMidiMapping,
                           public TakeFileRequester
{
public:
    WrenfoldController();

    // The factory's create function: a new controller as its IEditController, holding one reference.
    static Steinberg::FUnknown* createInstance(void*);

    // FUnknown; IUnitInfo is deliberately not offered: the controller has no units.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    REFCOUNT_METHODS(EditControllerEx1)

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;

    // IConnectionPoint. notify may run on any thread, the audio thread included: it copies
    // the payload into a task for the UI thread and touches nothing else.
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

    // IEditController
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) SMTG_OVERRIDE;
    // Also redraws the chord and scale page as for no held notes.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) SMTG_OVERRIDE;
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
    Ui::CView* createCustomView(const char* name, const Ui::UIAttributes& attributes,
                                const Ui::IUIDescription* description, Ui::VST3Editor* editor) override;
    Ui::CView* verifyView(Ui::CView* view, const Ui::UIAttributes& attributes,
                          const Ui::IUIDescription* description, Ui::VST3Editor* editor) override;
    void didOpen(Ui::VST3Editor* editor) override;
    void willClose(Ui::VST3Editor* editor) override;
    void onZoomChanged(Ui::VST3Editor* editor, double newZoom) override;

    // IControlListener: the settings page's buttons and the take list's rows.
    void valueChanged(Ui::CControl* control) override;

    // ViewListenerAdapter: a wired view leaves the editor.
    void viewRemoved(Ui::CView* view) override;

    // The take list (UI thread).
    void rebuildSummaryRows();
    void showTakeInTable();
    void selectSummary(const TakeSummary& summary);
    // Asks the processor for the take with the summary's start time.
    void requestTake(const TakeSummary& summary);
    // Asks the processor to write the take as a Standard MIDI File at path (UTF-8).
    void requestSaveTake(const TakeSummary& summary, std::string path) override;

    // The chord and scale page (UI thread), from the 128 held-note flags of one moment.
    void refreshNotesPage(const NoteFlags& flags);
    void highlightKeyboard(const NoteFlags& flags);

    // The settings page (UI thread).
    void refreshSettingsPage();

    double getZoomFactor() const { return zoomFactor; }
    Steinberg::int32 getOpenEditorCount() const { return openEditorCount; }

protected:
    // Reference counted: released, never deleted.
    ~WrenfoldController() override;

    void checkForUpdate();
    // Where the update text is fetched from.
    virtual std::string updateTextUrl() const;

    // Everything below is touched on the UI thread only.
    std::vector<TakeSummary> summaries;
    std::unique_ptr<UpdateChecker> updateChecker;
    double zoomFactor = 1.0;  // stored as given; views clamp it when they are made
    Steinberg::int32 openEditorCount = 0;
    // Views of the open editor, not owned; each is null while its view does not exist.
    Ui::CViewContainer* summaryContainer = nullptr;
    Ui::CViewContainer* chordsScalesContainer = nullptr;
    SingleEventTableDelegate* tableDelegate = nullptr;  // the newest event table's; always live or null
    Ui::SharedPointer<Ui::CBitmap> iconSelected;
    Ui::SharedPointer<Ui::CBitmap> iconUnselected;
    Ui::SharedPointer<Ui::CFontDesc> chordHeaderFont;
    Ui::SharedPointer<Ui::CFontDesc> tableSummaryFont;
    Ui::SharedPointer<Ui::CFontDesc> chordNameFont;
    Ui::SharedPointer<Ui::CFontDesc> chordDetailsFont;
    KeyboardBitmaps keyboardBitmaps;
    Ui::CView* keyboardBgView = nullptr;
    Ui::CTextButton* btnRight = nullptr;
    Ui::CTextButton* btnCheckForUpdates = nullptr;
    Ui::CTextButton* btnBottomLeft = nullptr;
    Ui::CTextLabel* settingsMainTitle = nullptr;
    Ui::CTextLabel* settingsSubParagraph = nullptr;
    Ui::CTextLabel* lblVersion = nullptr;
    Ui::CTextLabel* lblPressPlay = nullptr;
    Ui::CTextLabel* lblMidiEventsInfo = nullptr;
    Ui::CTextLabel* lblNewVersion = nullptr;
    std::array<Ui::CView*, kWhiteKeyOverlayCount> whiteKeyViews{};
    std::array<Ui::CView*, kBlackKeyOverlayCount> blackKeyViews{};
    Take displayedTake;
    TakeSummary selectedSummary;  // start time 0: no take selected
    std::unique_ptr<NoteState> noteState;

private:
    friend struct NotesInfoTask;
    friend struct SummaryUpdateTask;
    friend struct RecResponseTask;
    friend struct UpdateResultTask;

    // Shared with the tasks posted to the UI thread; replaced when the controller is
    // terminated, so that tasks of before find it gone.
    std::shared_ptr<ControllerLink> link;
    // Every event table's delegate still in use; tableDelegate is the newest.
    std::vector<std::unique_ptr<SingleEventTableDelegate>> tableDelegates;
};

}  // namespace Dravlin
