#include "ui/views/cviewcontainer.h"

#include "ui/drawing/cdrawcontext.h"

#include <algorithm>

namespace Ui {

CViewContainer::CViewContainer(const CRect& size)
: CView(size)
{
}

CViewContainer::CViewContainer(const CViewContainer& other)
: CView(other)
, backgroundColor(other.backgroundColor)
{
    for (const CView* child : other.children)
        addView(child->newCopy());
}

CViewContainer::~CViewContainer()
{
    removeAll(true);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    if (!view || view->getParentView() || isChild(view))
        return false;
    auto position = std::find(children.begin(), children.end(), before);
    children.insert(position, view);
    if (isAttached())
    {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    const auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    if (isAttached())
        view->invalid();
    children.erase(it);
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (view->isAttached())
        view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    if (children.empty())
        return true;
    if (isAttached())
        invalid();
    mouseDownView = nullptr;
    while (!children.empty())
    {
        CView* view = children.front();
        children.erase(children.begin());
        if (view->isAttached())
            view->removed(this);
        if (withForget)
            view->forget();
    }
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getViewAt(const CPoint& where) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if ((*it)->isVisible() && (*it)->hitTest(where))
            return *it;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    if (color == backgroundColor)
        return;
    backgroundColor = color;
    invalid();
}

namespace {

// More children than this over one background are not worth cutting out one by one.
constexpr size_t kMaxOpaqueAreas = 32;

}  // namespace

void CViewContainer::addOpaqueAreas(std::vector<CRect>& areas, const CRect& clip) const
{
    CRect visible = size;
    visible.bound(clip);
    if (visible.isEmpty())
        return;
    if (backgroundColor.alpha == 255)
    {
        areas.push_back(visible);
        return;
    }
    const CPoint origin = getChildOrigin();
    const CRect inner = CRect(visible).offset(-origin.x, -origin.y);
    const size_t first = areas.size();
    for (const CView* child : children)
    {
        if (child->isVisible() && areas.size() < kMaxOpaqueAreas)
            child->addOpaqueAreas(areas, inner);
    }
    for (size_t i = first; i < areas.size(); ++i)
        areas[i].offset(origin.x, origin.y);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    if (backgroundColor.alpha > 0)
    {
        // Every child draws after the background, so what an opaque one covers stays unpainted.
        std::vector<CRect> covered;
        for (const CView* child : children)
        {
            if (child->isVisible() && covered.size() < kMaxOpaqueAreas)
                child->addOpaqueAreas(covered, rect);
        }
        context->setFillColor(backgroundColor);
        context->fillRectExcept(rect, covered);
    }
    if (CBitmap* bitmap = getBackground())
        bitmap->draw(context, CRect(0, 0, size.getWidth(), size.getHeight()));
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect update = updateRect;
    update.bound(size);
    if (update.isEmpty())
        return;
    const CPoint origin = getChildOrigin();
    const CRect oldClip = context->getClipRect();
    CRect clip = update;
    clip.bound(oldClip);
    if (clip.isEmpty())
        return;

    CDrawContext::Transform transform(*context, CGraphicsTransform().translate(origin.x, origin.y));
    CRect inner = clip;
    inner.offset(-origin.x, -origin.y);
    context->setClipRect(inner);
    drawBackgroundRect(context, inner);
    drawChildren(context, inner);
    context->setClipRect(CRect(oldClip).offset(-origin.x, -origin.y));
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateInner)
{
    const CRect containerClip = context->getClipRect();
    for (CView* child : children)
    {
        if (!child->isVisible() || !child->checkUpdate(updateInner))
            continue;
        CRect childClip = child->getViewSize();
        childClip.bound(updateInner);
        childClip.bound(containerClip);
        if (childClip.isEmpty())
            continue;
        context->saveGlobalState();
        context->setClipRect(childClip);
        child->drawRect(context, childClip);
        context->restoreGlobalState();
    }
    context->setClipRect(containerClip);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint origin = getChildOrigin();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        CPoint inner = where - origin;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(inner))
            continue;
        // The press may rebuild this container; the child lives until its handler returns.
        SharedPointer<CView> keep(child);
        const CMouseEventResult result = child->onMouseDown(inner, buttons);
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        if (result == kMouseEventHandled && isChild(child))
            mouseDownView = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> keep(mouseDownView);
    CPoint inner = where - getChildOrigin();
    const CMouseEventResult result = mouseDownView->onMouseMoved(inner, buttons);
    if (result == kMouseMoveEventHandledButDontNeedMoreEvents || result == kMouseEventNotImplemented)
        mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> keep(mouseDownView);
    mouseDownView = nullptr;
    CPoint inner = where - getChildOrigin();
    return keep->onMouseUp(inner, buttons);
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> keep(mouseDownView);
    mouseDownView = nullptr;
    return keep->onMouseCancel();
}

bool CViewContainer::onWheel(const CPoint& where, float distance, const CButtonState& buttons)
{
    const CPoint inner = where - getChildOrigin();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(inner))
            continue;
        SharedPointer<CView> keep(child);
        if (child->onWheel(inner, distance, buttons))
            return true;
    }
    return false;
}

void CViewContainer::invalidRect(const CRect& rect)
{
    if (!isVisible() || !isAttached())
        return;
    CRect outer = rect;
    const CPoint origin = getChildOrigin();
    outer.offset(origin.x, origin.y);
    outer.bound(size);
    if (outer.isEmpty())
        return;
    CView::invalidRect(outer);
}

// invalidRect takes the container's own coordinates, its size is in the parent's.
void CViewContainer::invalid()
{
    const CPoint origin = getChildOrigin();
    invalidRect(CRect(size).offset(-origin.x, -origin.y));
}

bool CViewContainer::attached(CView* newParent)
{
    if (!CView::attached(newParent))
        return false;
    // A child's handler may change the list; attach what is there when its turn comes.
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (!children[i]->isAttached())
            children[i]->attached(this);
    }
    return true;
}

bool CViewContainer::removed(CView* oldParent)
{
    if (!isAttached())
        return false;
    mouseDownView = nullptr;
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (children[i]->isAttached())
            children[i]->removed(this);
    }
    return CView::removed(oldParent);
}

}  // namespace Ui
