#include "tools/test-host/editor_window.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

using namespace Steinberg;

namespace Dravlin::TestHost {

EditorWindow::EditorWindow(Testing::XTestClient& display, HostRunLoop& runLoop)
: display(display)
, runLoop(runLoop)
{
}

EditorWindow::~EditorWindow()
{
    close();
    if (topLevel != XCB_WINDOW_NONE)
        display.destroyWindow(topLevel);
}

bool EditorWindow::open(Vst::IEditController* controller, double contentScale)
{
    if (view)
        return true;
    view = controller ? controller->createView(Vst::ViewType::kEditor) : nullptr;
    if (!view)
    {
        failure = "the controller gives no editor";
        return false;
    }
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        failure = "the editor does not support X11EmbedWindowID";
        close();
        return false;
    }
    view->setFrame(this);
    if (contentScale != 1)
    {
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        if (scaling)
            scaling->setContentScaleFactor(
                static_cast<IPlugViewContentScaleSupport::ScaleFactor>(contentScale));
    }
    if (view->getSize(&size) != kResultTrue)
    {
        failure = "getSize failed";
        close();
        return false;
    }
    if (topLevel == XCB_WINDOW_NONE)
        topLevel = display.createWindow(0, 0, static_cast<uint16_t>(size.getWidth()),
                                        static_cast<uint16_t>(size.getHeight()));
    else
        display.resize(topLevel, static_cast<uint16_t>(size.getWidth()),
                       static_cast<uint16_t>(size.getHeight()));
    if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(topLevel)),
                       kPlatformTypeX11EmbedWindowID)
        != kResultTrue)
    {
        failure = "attached failed";
        close();
        return false;
    }
    return true;
}

void EditorWindow::close()
{
    if (!view)
        return;
    view->removed();
    view->setFrame(nullptr);
    view->release();
    view = nullptr;
}

void EditorWindow::applySize(const ViewRect& rect)
{
    size = rect;
    display.resize(topLevel, static_cast<uint16_t>(rect.getWidth()), static_cast<uint16_t>(rect.getHeight()));
}

bool EditorWindow::resize(int width, int height)
{
    if (!view)
        return false;
    ViewRect wanted(0, 0, width, height);
    if (view->canResize() != kResultTrue)
        return false;
    view->checkSizeConstraint(&wanted);
    applySize(wanted);
    return view->onSize(&wanted) == kResultTrue;
}

bool EditorWindow::setContentScale(double scale)
{
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    return scaling
           && scaling->setContentScaleFactor(static_cast<IPlugViewContentScaleSupport::ScaleFactor>(scale))
                  == kResultTrue;
}

tresult PLUGIN_API EditorWindow::resizeView(IPlugView* from, ViewRect* newSize)
{
    if (!from || from != view || !newSize)
        return kInvalidArgument;
    // The host makes the room first, then tells the view.
    const ViewRect wanted = *newSize;
    applySize(wanted);
    ViewRect given = wanted;
    return view->onSize(&given) == kResultTrue ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API EditorWindow::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
    {
        *object = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    // Hosts answer the run loop on the frame.
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return runLoop.queryInterface(iid, object);
    *object = nullptr;
    return kNoInterface;
}

}  // namespace Dravlin::TestHost
