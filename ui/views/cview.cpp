#include "ui/views/cview.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cframe.h"
#include "ui/views/dragging.h"
#include "ui/views/iviewlistener.h"

#include <algorithm>

namespace Ui {

CView::CView(const CRect& size)
: size(size)
{
}

// A copy is a new view in the same place, with no parent or listeners.
CView::CView(const CView& other)
: CBaseObject()
, size(other.size)
, background(other.background)
, visible(other.visible)
, mouseEnabled(other.mouseEnabled)
{
}

CView::~CView()
{
    forEachViewListener([this](IViewListener* listener) { listener->viewWillDelete(this); });
}

template <typename Call>
void CView::forEachViewListener(Call call)
{
    if (viewListeners.empty())
        return;
    // A listener may unregister itself or others while being told; those are skipped.
    const std::vector<IViewListener*> snapshot = viewListeners;
    for (IViewListener* listener : snapshot)
    {
        if (std::find(viewListeners.begin(), viewListeners.end(), listener) != viewListeners.end())
            call(listener);
    }
}

void CView::draw(CDrawContext* context)
{
    if (background)
        background->draw(context, size);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, float, const CButtonState&)
{
    return false;
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    if (rect == size)
        return;
    const CRect oldSize = size;
    if (invalidate)
        invalid();
    size = rect;
    if (invalidate)
        invalid();
    forEachViewListener([&](IViewListener* listener) { listener->viewSizeChanged(this, oldSize); });
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::invalidRect(const CRect& rect)
{
    if (attachedToParent && visible && parent)
        parent->invalidRect(rect);
}

CFrame* CView::getFrame() const
{
    const CView* view = this;
    while (view->parent)
        view = view->parent;
    return dynamic_cast<CFrame*>(const_cast<CView*>(view));
}

bool CView::attached(CView* newParent)
{
    if (attachedToParent)
        return false;
    parent = newParent;
    attachedToParent = true;
    forEachViewListener([this](IViewListener* listener) { listener->viewAttached(this); });
    return true;
}

bool CView::removed(CView*)
{
    if (!attachedToParent)
        return false;
    forEachViewListener([this](IViewListener* listener) { listener->viewRemoved(this); });
    attachedToParent = false;
    parent = nullptr;
    return true;
}

void CView::registerViewListener(IViewListener* listener)
{
    if (listener && std::find(viewListeners.begin(), viewListeners.end(), listener) == viewListeners.end())
        viewListeners.push_back(listener);
}

void CView::unregisterViewListener(IViewListener* listener)
{
    viewListeners.erase(std::remove(viewListeners.begin(), viewListeners.end(), listener),
                        viewListeners.end());
}

bool CView::doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback)
{
    CFrame* frame = isAttached() ? getFrame() : nullptr;
    return frame && frame->doDragFrom(this, description, callback);
}

}  // namespace Ui
