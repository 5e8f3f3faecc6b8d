#include "ui/views/cview.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cframe.h"
#include "ui/views/dragging.h"
#include "ui/views/iviewlistener.h"

#include <algorithm>
#include <cstring>

namespace Ui {

CView::CView(const CRect& size)
: size(size)
{
}

// A copy is a new view in the same place, with no parent, listeners or attributes.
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

CPoint& CView::localToFrame(CPoint& where) const
{
    for (const CView* p = parent; p; p = p->parent)
        where.offset(p->size.left, p->size.top);
    return where;
}

CPoint& CView::frameToLocal(CPoint& where) const
{
    for (const CView* p = parent; p; p = p->parent)
        where.offset(-p->size.left, -p->size.top);
    return where;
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

bool CView::setAttribute(CViewAttributeID id, uint32_t dataSize, const void* data)
{
    if (!data && dataSize > 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    attributes[id] = std::vector<uint8_t>(bytes, bytes + dataSize);
    return true;
}

bool CView::getAttributeSize(CViewAttributeID id, uint32_t& outSize) const
{
    const auto it = attributes.find(id);
    if (it == attributes.end())
        return false;
    outSize = static_cast<uint32_t>(it->second.size());
    return true;
}

bool CView::getAttribute(CViewAttributeID id, uint32_t inSize, void* data, uint32_t& outSize) const
{
    const auto it = attributes.find(id);
    if (it == attributes.end() || inSize < it->second.size())
        return false;
    outSize = static_cast<uint32_t>(it->second.size());
    if (outSize > 0)
        std::memcpy(data, it->second.data(), outSize);
    return true;
}

bool CView::removeAttribute(CViewAttributeID id)
{
    return attributes.erase(id) > 0;
}

void CView::registerViewListener(IViewListener* listener)
{
    if (listener && std::find(viewListeners.begin(), viewListeners.end(), listener) == viewListeners.end())
        viewListeners.push_back(listener);
}

void CView::unregisterViewListener(IViewListener* listener)
{
    viewListeners.erase(std::remove(viewListeners.begin(), viewListeners.end(), listener), viewListeners.end());
}

bool CView::doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback)
{
    CFrame* frame = isAttached() ? getFrame() : nullptr;
    return frame && frame->doDragFrom(this, description, callback);
}

}  // namespace Ui
