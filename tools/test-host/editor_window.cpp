#include "tools/test-host/editor_window.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

using namespace Steinberg;

namespace Dravlin::TestHost {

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
    if (view->isPlatformTypeSupported(platformType()) != kResultTrue)
    {
        failure = std::string("the editor does not support ") + platformType();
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
    if (!makeRoom(size.getWidth(), size.getHeight()))
    {
        failure = "no window for the editor";
        close();
        return false;
    }
    if (view->attached(parentHandle(), platformType()) != kResultTrue)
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
    makeRoom(rect.getWidth(), rect.getHeight());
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
    *object = nullptr;
    return kNoInterface;
}

}  // namespace Dravlin::TestHost
