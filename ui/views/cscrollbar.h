#pragma once

#include "ui/base/ccolor.h"
#include "ui/views/ccontrol.h"

namespace Ui {

// A bar with a scroller that shows which part of something larger is visible. Its value,
// 0 to 1, is the position: 0 at the start (top or left), 1 at the end. The scroller's length
// is to the track's as the visible size is to the total size. Dragging the scroller with the
// left button moves it; a click on the track beside it moves by one visible size.
class CScrollbar : public CControl
{
public:
    enum ScrollbarDirection
    {
        kHorizontal,
        kVertical,
    };

    CScrollbar(const CRect& size, IControlListener* listener, int32_t tag, ScrollbarDirection direction);
    CScrollbar(const CScrollbar& other) = default;

    CView* newCopy() const override { return new CScrollbar(*this); }

    ScrollbarDirection getDirection() const { return direction; }

    // Sizes along the bar's direction, in points; nothing can be scrolled while the total
    // is no larger than the visible size.
    void setScrollSize(CCoord visibleSize, CCoord totalSize);
    CCoord getVisibleSize() const { return visibleSize; }
    CCoord getTotalSize() const { return totalSize; }

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setScrollerColor(const CColor& color);
    const CColor& getScrollerColor() const { return scrollerColor; }

    // Kept within 0 to 1.
    void setValue(float value) override;

    // Where the scroller is drawn, in the parent's coordinates.
    CRect getScrollerRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

protected:
    ~CScrollbar() override = default;

private:
    CRect getTrackRect() const;
    CCoord getScrollerLength() const;
    CCoord along(const CPoint& where) const { return direction == kVertical ? where.y : where.x; }
    bool canScroll() const { return totalSize > visibleSize && visibleSize > 0; }
    // Sets the value and tells the listeners when it changed.
    void moveTo(float newValue);

    ScrollbarDirection direction;
    CCoord visibleSize = 0;
    CCoord totalSize = 0;
    CColor backgroundColor = CColor(40, 40, 40);
    CColor frameColor = CColor(60, 60, 60);
    CColor scrollerColor = CColor(120, 120, 120);
    // While the scroller is dragged: the pointer's distance from the scroller's start.
    CCoord grabOffset = 0;
    bool dragging = false;
};

}  // namespace Ui
