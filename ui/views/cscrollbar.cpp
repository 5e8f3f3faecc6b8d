#include "ui/views/cscrollbar.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"

#include <algorithm>
#include <cmath>

namespace Ui {

namespace {
// The scroller keeps clear of the frame line by this much on every side.
constexpr CCoord kScrollerInset = 2;
// Below this a scroller over a long list would be too small to grab.
constexpr CCoord kMinScrollerLength = 20;
}  // namespace

CScrollbar::CScrollbar(const CRect& size, IControlListener* listener, int32_t tag,
                       ScrollbarDirection direction)
: CControl(size, listener, tag)
, direction(direction)
{
}

void CScrollbar::setScrollSize(CCoord visible, CCoord total)
{
    visible = std::max<CCoord>(0, visible);
    total = std::max<CCoord>(0, total);
    if (visible == visibleSize && total == totalSize)
        return;
    visibleSize = visible;
    totalSize = total;
    invalid();
}

void CScrollbar::setBackgroundColor(const CColor& color)
{
    if (color == backgroundColor)
        return;
    backgroundColor = color;
    invalid();
}

void CScrollbar::setFrameColor(const CColor& color)
{
    if (color == frameColor)
        return;
    frameColor = color;
    invalid();
}

void CScrollbar::setScrollerColor(const CColor& color)
{
    if (color == scrollerColor)
        return;
    scrollerColor = color;
    invalid();
}

void CScrollbar::setValue(float newValue)
{
    newValue = std::isnan(newValue) ? 0.0f : std::clamp(newValue, 0.0f, 1.0f);
    if (newValue == getValue())
        return;
    CControl::setValue(newValue);
    invalid();
}

CRect CScrollbar::getTrackRect() const
{
    CRect track = size;
    track.inset(kScrollerInset, kScrollerInset);
    return track;
}

CCoord CScrollbar::getScrollerLength() const
{
    const CRect track = getTrackRect();
    const CCoord trackLength =
        std::max<CCoord>(0, direction == kVertical ? track.getHeight() : track.getWidth());
    if (!canScroll())
        return trackLength;
    const CCoord proportional = trackLength * visibleSize / totalSize;
    return std::min(trackLength, std::max(proportional, kMinScrollerLength));
}

CRect CScrollbar::getScrollerRect() const
{
    CRect scroller = getTrackRect();
    const CCoord length = getScrollerLength();
    if (direction == kVertical)
    {
        const CCoord travel = std::max<CCoord>(0, scroller.getHeight() - length);
        scroller.top += travel * getValue();
        scroller.setHeight(length);
    }
    else
    {
        const CCoord travel = std::max<CCoord>(0, scroller.getWidth() - length);
        scroller.left += travel * getValue();
        scroller.setWidth(length);
    }
    return scroller;
}

void CScrollbar::draw(CDrawContext* context)
{
    if (backgroundColor.alpha > 0)
    {
        context->setFillColor(backgroundColor);
        context->drawRect(size, kDrawFilled);
    }
    if (frameColor.alpha > 0)
    {
        context->setFrameColor(frameColor);
        context->setLineWidth(1);
        context->drawRect(size, kDrawStroked);
    }
    const CRect scroller = getScrollerRect();
    if (scrollerColor.alpha == 0 || scroller.isEmpty())
        return;
    const CCoord thickness = direction == kVertical ? scroller.getWidth() : scroller.getHeight();
    if (CGraphicsPath* path = context->createRoundRectGraphicsPath(scroller, thickness / 2))
    {
        context->setFillColor(scrollerColor);
        context->drawGraphicsPath(path, kPathFilled);
        path->forget();
    }
}

void CScrollbar::moveTo(float newValue)
{
    const float before = getValue();
    setValue(newValue);
    if (getValue() != before)
        valueChanged();
}

CMouseEventResult CScrollbar::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    // Taken even when there is nothing to scroll, so that the click does not reach what
    // lies beneath an overlaid bar.
    if (!canScroll())
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CRect scroller = getScrollerRect();
    if (scroller.pointInside(where))
    {
        grabOffset = along(where) - along(scroller.getTopLeft());
        dragging = true;
        beginEdit();
        return kMouseEventHandled;
    }
    const float page = static_cast<float>(visibleSize / (totalSize - visibleSize));
    const bool before = along(where) < along(scroller.getTopLeft());
    beginEdit();
    moveTo(getValue() + (before ? -page : page));
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CScrollbar::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!dragging)
        return kMouseEventNotHandled;
    const CRect track = getTrackRect();
    const CCoord travel =
        (direction == kVertical ? track.getHeight() : track.getWidth()) - getScrollerLength();
    if (travel > 0)
        moveTo(static_cast<float>((along(where) - grabOffset - along(track.getTopLeft())) / travel));
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseUp(CPoint&, const CButtonState&)
{
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseCancel()
{
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

}  // namespace Ui
