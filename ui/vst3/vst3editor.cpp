#include "ui/vst3/vst3editor.h"

#include "ui/platform/irunloop.h"
#include "ui/uidesc/resourcefolder.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/uidesc/uidescription.h"
#include "ui/views/ccontrol.h"
#include "ui/views/cframe.h"
#include "ui/views/cviewswitchcontainer.h"
#include "ui/vst3/parameterbinding.h"
#if TONQUIL_UI_X11
#include "ui/vst3/hostrunloop.h"
#endif

#include "ui/offscreen/offscreenwindow.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace Ui {

namespace {

bool platformTypeOf(FIDString type, PlatformType& out)
{
    if (!type)
        return false;
    if (std::strcmp(type, UI_OFFSCREEN_PLATFORM_TYPE) == 0)
    {
        out = PlatformType::Offscreen;
        return true;
    }
    if (std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0)
    {
        out = PlatformType::X11EmbedWindowID;
        return true;
    }
    if (std::strcmp(type, kPlatformTypeHWND) == 0)
    {
        out = PlatformType::HWND;
        return true;
    }
    return false;
}

}  // namespace

VST3Editor::VST3Editor(Vst::EditController* controller, const char* templateName, const char* uidescFile)
: EditorView(controller)
, delegate(dynamic_cast<VST3EditorDelegate*>(controller))
, templateName(templateName ? templateName : "")
, uidescFile(uidescFile ? uidescFile : "")
{
    description = UIDescription::load(resourcePath(this->uidescFile));
    CPoint size;
    if (description && description->getTemplateSize(this->templateName, size))
        rect = ViewRect(0, 0, static_cast<int32>(size.x), static_cast<int32>(size.y));
}

VST3Editor::~VST3Editor()
{
    closeFrame();
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported(FIDString type)
{
    PlatformType platform;
    return platformTypeOf(type, platform) && isPlatformTypeAvailable(platform) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached(void* parent, FIDString type)
{
    PlatformType platform;
    if (frame || !platformTypeOf(type, platform) || !isPlatformTypeAvailable(platform))
        return kResultFalse;
    if (!description)
        description = UIDescription::load(resourcePath(uidescFile));
    if (!description || !description->hasTemplate(templateName))
        return kResultFalse;
#if TONQUIL_UI_X11
    if (platform == PlatformType::X11EmbedWindowID)
    {
        // A window on X11 waits on the host's run loop; without one it cannot open, and
        // waiting in a loop of its own would block the host.
        runLoop = HostRunLoop::find(plugFrame, controller ? controller->getHostContext() : nullptr);
        if (!runLoop)
            return kResultFalse;
    }
#endif

    // A host that gives no content scale shows the editor at the system's scale for its
    // window (its DPI on Windows): sized for it before the frame opens, and the host asked
    // for that size once it is open.
    bool sizeForSystemScale = false;
    if (!contentScaleFromHost)
    {
        const double systemScale = platformScaleFactorOf(parent, platform);
        if (systemScale > 0 && std::isfinite(systemScale) && systemScale != contentScaleFactor)
        {
            applyingSystemScale = true;
            setContentScaleFactor(static_cast<ScaleFactor>(systemScale));
            applyingSystemScale = false;
            sizeForSystemScale = true;
        }
    }

    CView* root = description->createView(templateName, this);
    if (!root)
    {
        runLoop.reset();
        return kResultFalse;
    }
    frame = new CFrame(root->getViewSize());
    frame->setFontSystem(description->getFontSystem());
    frame->setZoom(getAbsScaleFactor());
    root->setViewSize(CRect(0, 0, root->getWidth(), root->getHeight()), false);
    frame->addView(root);

    PlatformFrameConfig config;
    config.runLoop = runLoop.get();
    if (!frame->open(parent, platform, config))
    {
        closeFrame();
        return kResultFalse;
    }
    frame->setPixelSize(rect.getWidth(), rect.getHeight());
    EditorView::attached(parent, type);
    if (sizeForSystemScale && plugFrame)
    {
        ViewRect wanted = rect;
        plugFrame->resizeView(this, &wanted);
    }
    if (delegate)
        delegate->didOpen(this);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::removed()
{
    if (frame && delegate)
        delegate->willClose(this);
    closeFrame();
    return EditorView::removed();
}

void VST3Editor::closeFrame()
{
    if (frame)
    {
        CFrame* closing = frame;
        frame = nullptr;
        closing->close();
    }
    for (auto& [tag, binding] : bindings)
        binding->detach();
    bindings.clear();
    // The window has given back its handlers by now.
    runLoop.reset();
}

tresult PLUGIN_API VST3Editor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kResultFalse;
    rect = *newSize;
    if (frame)
    {
        const double scale = getAbsScaleFactor();
        frame->setViewSize(CRect(0, 0, rect.getWidth() / scale, rect.getHeight() / scale));
        frame->setPixelSize(rect.getWidth(), rect.getHeight());
    }
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* proposed)
{
    return proposed ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::setContentScaleFactor(ScaleFactor factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return kResultFalse;
    if (!applyingSystemScale)
        contentScaleFromHost = true;
    contentScaleFactor = factor;
    if (frame)
    {
        frame->setZoom(getAbsScaleFactor());
        const CRect points = frame->getViewSize();
        ViewRect wanted(rect.left, rect.top,
                        rect.left + static_cast<int32>(std::lround(points.getWidth() * getAbsScaleFactor())),
                        rect.top + static_cast<int32>(std::lround(points.getHeight() * getAbsScaleFactor())));
        // The host answers a resize request with onSize; without a host frame the size is ours.
        if (!plugFrame || plugFrame->resizeView(this, &wanted) != kResultTrue)
            onSize(&wanted);
    }
    return kResultTrue;
}

void VST3Editor::setZoomFactor(double factor)
{
    if (factor == zoomFactor)
        return;
    zoomFactor = factor;
    if (!frame)
        return;
    frame->setZoom(getAbsScaleFactor());
    if (delegate)
        delegate->onZoomChanged(this, factor);
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* from)
{
    const std::string* name = attributes.getAttributeValue("custom-view-name");
    if (!delegate || !name)
        return nullptr;
    return delegate->createCustomView(name->c_str(), attributes, from, this);
}

ParameterBinding* VST3Editor::bindingFor(int32_t tag)
{
    auto it = bindings.find(tag);
    if (it == bindings.end())
    {
        Vst::Parameter* parameter =
            controller ? controller->getParameterObject(static_cast<Vst::ParamID>(tag)) : nullptr;
        it = bindings.emplace(tag, Steinberg::owned(new ParameterBinding(parameter))).first;
    }
    return it->second;
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* from)
{
    if (auto* control = dynamic_cast<CControl*>(view); control && control->getTag() >= 0)
    {
        ParameterBinding* binding = bindingFor(control->getTag());
        binding->addControl(control);
        view->registerViewListener(this);
        if (Vst::Parameter* parameter = binding->getParameter())
            control->setValueNormalized(static_cast<float>(parameter->getNormalized()));
    }
    if (auto* pages = dynamic_cast<CViewSwitchContainer*>(view); pages && from)
    {
        if (const std::string* name = attributes.getAttributeValue("template-switch-control"))
        {
            int32_t tag = from->getTagForName(name->c_str());
            if (tag < 0)
            {
                if (const auto number = parseInteger(*name))
                    tag = *number;
            }
            if (tag >= 0)
            {
                ParameterBinding* binding = bindingFor(tag);
                binding->addSwitch(pages);
                view->registerViewListener(this);
                if (Vst::Parameter* parameter = binding->getParameter())
                    pages->setCurrentPageByNormalized(static_cast<float>(parameter->getNormalized()));
            }
        }
    }
    return delegate ? delegate->verifyView(view, attributes, from, this) : view;
}

IControlListener* VST3Editor::getControlListener(const char*)
{
    return this;
}

void VST3Editor::valueChanged(CControl* control)
{
    const auto it = bindings.find(control->getTag());
    if (it == bindings.end())
        return;
    IPtr<ParameterBinding> binding = it->second;
    const double value = control->getValueNormalized();
    if (binding->getParameter() && controller)
    {
        // Setting the parameter tells every bound view, this control and the page switches.
        const auto id = static_cast<Vst::ParamID>(control->getTag());
        controller->setParamNormalized(id, value);
        controller->performEdit(id, controller->getParamNormalized(id));
    }
    else
    {
        binding->show(value);
    }
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    const auto it = bindings.find(control->getTag());
    if (it != bindings.end() && it->second->getParameter() && controller)
        controller->beginEdit(static_cast<Vst::ParamID>(control->getTag()));
}

void VST3Editor::controlEndEdit(CControl* control)
{
    const auto it = bindings.find(control->getTag());
    if (it != bindings.end() && it->second->getParameter() && controller)
        controller->endEdit(static_cast<Vst::ParamID>(control->getTag()));
}

void VST3Editor::forgetBoundView(CView* view)
{
    view->unregisterViewListener(this);
    for (auto& [tag, binding] : bindings)
        binding->forget(view);
}

void VST3Editor::viewRemoved(CView* view)
{
    forgetBoundView(view);
}

void VST3Editor::viewWillDelete(CView* view)
{
    forgetBoundView(view);
}

}  // namespace Ui
