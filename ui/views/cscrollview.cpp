#include "ui/views/cscrollview.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cscrollbar.h"
#include "ui/views/cscrollcontainer.h"

#include <algorithm>
#include <cmath>

namespace Ui {

CScrollView::CScrollView(const CRect& size, const CRect& containerSize, int32_t style, CCoord scrollbarWidth,
                         CBitmap* background)
: CViewContainer(size)
, containerSize(containerSize)
, style(style)
, scrollbarWidth(std::max<CCoord>(0, scrollbarWidth))
{
    setBackground(background);
    content = new CScrollContainer(CRect());
    CViewContainer::addView(content);
    updateScrollbarSet();
    layoutSubviews();
}

CScrollView::CScrollView(const CScrollView& other)
: CViewContainer(other)
, containerSize(other.containerSize)
, style(other.style)
, scrollbarWidth(other.scrollbarWidth)
, reservedTop(other.reservedTop)
, frameColor(other.frameColor)
{
    // The container's copy holds copies of the content and of the bars, in their order.
    for (CView* child : children)
    {
        if (auto* copy = dynamic_cast<CScrollContainer*>(child); copy && !content)
            content = copy;
        else if (auto* bar = dynamic_cast<CScrollbar*>(child))
        {
            bar->setListener(this);
            (bar->getDirection() == CScrollbar::kVertical ? verticalBar : horizontalBar) = bar;
        }
    }
    if (!content)
    {
        content = new CScrollContainer(CRect());
        CViewContainer::addView(content, children.empty() ? nullptr : children.front());
    }
    updateScrollbarSet();
    layoutSubviews();
}

void CScrollView::setStyle(int32_t newStyle)
{
    if (newStyle == style)
        return;
    style = newStyle;
    updateScrollbarSet();
    layoutSubviews();
    invalid();
}

void CScrollView::setScrollbarWidth(CCoord width)
{
    width = std::max<CCoord>(0, width);
    if (width == scrollbarWidth)
        return;
    scrollbarWidth = width;
    layoutSubviews();
    invalid();
}

void CScrollView::updateScrollbarSet()
{
    auto update = [this](CScrollbar*& bar, bool wanted, CScrollbar::ScrollbarDirection direction) {
        if (wanted && !bar)
        {
            bar = new CScrollbar(CRect(), this, -1, direction);
            CViewContainer::addView(bar);
        }
        else if (!wanted && bar)
        {
            CScrollbar* old = bar;
            bar = nullptr;
            CViewContainer::removeView(old, true);
        }
    };
    update(verticalBar, (style & kVerticalScrollbar) != 0, CScrollbar::kVertical);
    update(horizontalBar, (style & kHorizontalScrollbar) != 0, CScrollbar::kHorizontal);
}

CRect CScrollView::getInnerArea() const
{
    CRect inner(0, 0, size.getWidth(), size.getHeight());
    if (!(style & kDontDrawFrame))
        inner.inset(1, 1);
    inner.right = std::max(inner.left, inner.right);
    inner.bottom = std::max(inner.top, inner.bottom);
    return inner;
}

CRect CScrollView::getReservedTopRect() const
{
    CRect strip = getInnerArea();
    strip.bottom = std::min(strip.bottom, strip.top + reservedTop);
    return strip;
}

void CScrollView::setReservedTop(CCoord height)
{
    height = std::max<CCoord>(0, height);
    if (height == reservedTop)
        return;
    reservedTop = height;
    layoutSubviews();
    invalid();
}

CRect CScrollView::getContentArea() const
{
    return content->getViewSize();
}

void CScrollView::layoutSubviews()
{
    CRect area = getInnerArea();
    area.top = std::min(area.bottom, area.top + reservedTop);
    const bool overlay = (style & kOverlayScrollbars) != 0;
    const CCoord width = std::min({scrollbarWidth, area.getWidth(), area.getHeight()});
    CRect visible = area;
    if (verticalBar)
    {
        const CRect bar(area.right - width, area.top, area.right, area.bottom - (horizontalBar ? width : 0));
        verticalBar->setViewSize(bar);
        if (!overlay)
            visible.right = bar.left;
    }
    if (horizontalBar)
    {
        const CRect bar(area.left, area.bottom - width, area.right - (verticalBar ? width : 0), area.bottom);
        horizontalBar->setViewSize(bar);
        if (!overlay)
            visible.bottom = bar.top;
    }
    content->setViewSize(visible);
    moveContent(getScrollOffset());
}

CPoint CScrollView::getMaxScrollOffset() const
{
    const CRect area = getContentArea();
    return CPoint(std::max<CCoord>(0, containerSize.getWidth() - area.getWidth()),
                  std::max<CCoord>(0, containerSize.getHeight() - area.getHeight()));
}

void CScrollView::moveContent(CPoint offset)
{
    const CPoint most = getMaxScrollOffset();
    // A NaN from a caller ends at the start rather than in the content's coordinates.
    offset.x = std::isnan(offset.x) ? 0 : std::clamp<CCoord>(offset.x, 0, most.x);
    offset.y = std::isnan(offset.y) ? 0 : std::clamp<CCoord>(offset.y, 0, most.y);
    const CPoint old = getScrollOffset();
    if (offset != old)
    {
        // The content redraws within its visible area only; a reserved strip follows sideways.
        content->setScrollOffset(offset);
        if (offset.x != old.x && reservedTop > 0)
            invalidRect(getReservedTopRect());
    }
    updateScrollbarValues();
}

void CScrollView::updateScrollbarValues()
{
    const CRect area = getContentArea();
    const CPoint most = getMaxScrollOffset();
    const CPoint& offset = getScrollOffset();
    if (verticalBar)
    {
        verticalBar->setScrollSize(area.getHeight(), containerSize.getHeight());
        verticalBar->setValue(most.y > 0 ? static_cast<float>(offset.y / most.y) : 0.0f);
    }
    if (horizontalBar)
    {
        horizontalBar->setScrollSize(area.getWidth(), containerSize.getWidth());
        horizontalBar->setValue(most.x > 0 ? static_cast<float>(offset.x / most.x) : 0.0f);
    }
}

void CScrollView::setContainerSize(const CRect& newSize, bool keepVisibleArea)
{
    const CPoint oldMost = getMaxScrollOffset();
    CPoint offset = getScrollOffset();
    containerSize = newSize;
    if (!keepVisibleArea)
    {
        const CPoint most = getMaxScrollOffset();
        offset.x = oldMost.x > 0 ? offset.x / oldMost.x * most.x : 0;
        offset.y = oldMost.y > 0 ? offset.y / oldMost.y * most.y : 0;
    }
    moveContent(offset);
}

const CPoint& CScrollView::getScrollOffset() const
{
    return content->getScrollOffset();
}

void CScrollView::setScrollOffset(const CPoint& offset)
{
    moveContent(offset);
}

void CScrollView::scrollTo(const CRect& rect)
{
    const CRect visible = getVisibleContentRect();
    CPoint offset = visible.getTopLeft();
    if (rect.right > visible.right)
        offset.x += rect.right - visible.right;
    if (rect.left < offset.x)
        offset.x = rect.left;
    if (rect.bottom > visible.bottom)
        offset.y += rect.bottom - visible.bottom;
    if (rect.top < offset.y)
        offset.y = rect.top;
    moveContent(offset);
}

CRect CScrollView::getVisibleContentRect() const
{
    return CRect(getScrollOffset(), getContentArea().getSize());
}

void CScrollView::setFrameColor(const CColor& color)
{
    if (color == frameColor)
        return;
    frameColor = color;
    invalid();
}

bool CScrollView::addView(CView* view, CView* before)
{
    return content->addView(view, before);
}

bool CScrollView::removeView(CView* view, bool withForget)
{
    return content->removeView(view, withForget);
}

bool CScrollView::removeAll(bool withForget)
{
    return content->removeAll(withForget);
}

void CScrollView::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(rect, invalidate);
    layoutSubviews();
}

void CScrollView::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    CViewContainer::drawBackgroundRect(context, rect);
    if ((style & kDontDrawFrame) || frameColor.alpha == 0)
        return;
    context->setFrameColor(frameColor);
    context->setLineWidth(1);
    context->drawRect(CRect(0, 0, size.getWidth(), size.getHeight()), kDrawStroked);
}

CMouseEventResult CScrollView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint inner = where - getChildOrigin();
    const bool inContent = getViewAt(inner) == content;
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    contentPressed = inContent && result == kMouseEventHandled;
    return result;
}

CMouseEventResult CScrollView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (contentPressed && (style & kAutoDragScrolling))
    {
        // Moves the content under the pointer by as much as the pointer is outside.
        const CPoint inner = where - getChildOrigin();
        const CRect area = getContentArea();
        CPoint offset = getScrollOffset();
        if (inner.x < area.left)
            offset.x -= area.left - inner.x;
        else if (inner.x > area.right)
            offset.x += inner.x - area.right;
        if (inner.y < area.top)
            offset.y -= area.top - inner.y;
        else if (inner.y > area.bottom)
            offset.y += inner.y - area.bottom;
        moveContent(offset);
    }
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CScrollView::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    contentPressed = false;
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CScrollView::onMouseCancel()
{
    contentPressed = false;
    return CViewContainer::onMouseCancel();
}

bool CScrollView::onWheel(const CPoint& where, float distance, const CButtonState& buttons)
{
    if (CViewContainer::onWheel(where, distance, buttons))
        return true;
    if (!(getMaxScrollOffset().y > 0) || std::isnan(distance))
        return false;
    moveContent(getScrollOffset() - CPoint(0, distance * getWheelStep()));
    return true;
}

void CScrollView::valueChanged(CControl* control)
{
    const CPoint most = getMaxScrollOffset();
    CPoint offset = getScrollOffset();
    if (control == verticalBar)
        offset.y = control->getValue() * most.y;
    else if (control == horizontalBar)
        offset.x = control->getValue() * most.x;
    else
        return;
    moveContent(offset);
}

}  // namespace Ui
