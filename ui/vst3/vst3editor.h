#pragma once

#include "ui/uidesc/icontroller.h"
#include "ui/views/icontrollistener.h"
#include "ui/views/iviewlistener.h"
#include "ui/vst3/vst3editordelegate.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <map>
#include <memory>
#include <string>

namespace Ui {

class CFrame;
class ParameterBinding;
class UIDescription;
class IRunLoop;

// A plug-in's editor built from a UI description: the host's IPlugView. While attached it
// shows the description's template in a frame; controls whose tag is a parameter id edit
// that parameter through the controller and follow it when it changes. The controller, if it
// is a VST3EditorDelegate, hears how the editor builds, opens, zooms and closes.
class VST3Editor : public Steinberg::Vst::EditorView,
                   public Steinberg::IPlugViewContentScaleSupport,
                   public IController,
                   public IControlListener,
                   public ViewListenerAdapter
{
public:
    VST3Editor(Steinberg::Vst::EditController* controller, const char* templateName, const char* uidescFile);
    ~VST3Editor() override;

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultTrue; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // IPlugViewContentScaleSupport
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    double getZoomFactor() const { return zoomFactor; }
    // With a frame, rescales it and tells the delegate; without one, only stores the factor.
    void setZoomFactor(double factor);
    double getContentScaleFactor() const { return contentScaleFactor; }
    double getAbsScaleFactor() const { return zoomFactor * contentScaleFactor; }
    CFrame* getFrame() const { return frame; }
    VST3EditorDelegate* getDelegate() const { return delegate; }
    const UIDescription* getUIDescription() const { return description.get(); }

    // IController
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IControlListener* getControlListener(const char* controlTagName) override;

    // IControlListener: controls bound to parameters
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    // IViewListener: bound views leaving
    void viewRemoved(CView* view) override;
    void viewWillDelete(CView* view) override;

    OBJ_METHODS(VST3Editor, EditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(EditorView)
    REFCOUNT_METHODS(EditorView)

protected:
    // The rectangle the host reads with getSize, written without asking the host.
    void setViewRect(const Steinberg::ViewRect& rect) { this->rect = rect; }

private:
    ParameterBinding* bindingFor(int32_t tag);
    void forgetBoundView(CView* view);
    void closeFrame();

    VST3EditorDelegate* delegate = nullptr;
    std::string templateName;
    std::string uidescFile;
    std::shared_ptr<UIDescription> description;
    CFrame* frame = nullptr;
    std::unique_ptr<IRunLoop> runLoop;
    std::map<int32_t, Steinberg::IPtr<ParameterBinding>> bindings;
    double zoomFactor = 1.0;
    double contentScaleFactor = 1.0;
    // Once the host has given a content scale, the system's is no longer asked.
    bool contentScaleFromHost = false;
    bool applyingSystemScale = false;
};

}  // namespace Ui
