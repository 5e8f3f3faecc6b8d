#pragma once

#include "ui/base/ccolor.h"
#include "ui/views/cviewcontainer.h"
#include "ui/views/icontrollistener.h"

#include <cstdint>

namespace Ui {

class CScrollContainer;
class CScrollbar;

// Shows a part of content larger than itself and scrolls it. Views added with addView are
// the content: their sizes are in the content's coordinates, whose (0, 0) is the content's
// top left corner. The scroll offset is the content's point shown at the visible area's top
// left; it stays between (0, 0) and the content's size less the visible area's. getNbViews
// and getView see the view's own parts: the content's container and the scrollbars.
class CScrollView : public CViewContainer, private IControlListener
{
public:
    enum CScrollViewStyle : int32_t
    {
        kHorizontalScrollbar = 1 << 0,
        kVerticalScrollbar = 1 << 1,
        kDontDrawFrame = 1 << 2,
        // A press in the content that is dragged beyond the visible area scrolls after it.
        kAutoDragScrolling = 1 << 3,
        // The scrollbars are drawn over the content, which keeps the view's whole width and height.
        kOverlayScrollbars = 1 << 4,
    };

    // containerSize gives the content's width and height.
    CScrollView(const CRect& size, const CRect& containerSize, int32_t style, CCoord scrollbarWidth = 16,
                CBitmap* background = nullptr);
    // Copies the settings, the offset and a copy of every content view; the scrollbars are
    // copies that report to the copy.
    CScrollView(const CScrollView& other);

    CView* newCopy() const override { return new CScrollView(*this); }

    // Adds or removes scrollbars as the style asks; a bar that stays keeps its colours.
    virtual void setStyle(int32_t style);
    int32_t getStyle() const { return style; }
    void setScrollbarWidth(CCoord width);
    CCoord getScrollbarWidth() const { return scrollbarWidth; }
    // Null when the style has no such bar.
    CScrollbar* getVerticalScrollbar() const { return verticalBar; }
    CScrollbar* getHorizontalScrollbar() const { return horizontalBar; }

    // keepVisibleArea keeps the offset in points (as far as the new size allows); otherwise
    // the offset keeps its place relative to the scrolling range, as the scrollbars show it.
    void setContainerSize(const CRect& containerSize, bool keepVisibleArea = false);
    const CRect& getContainerSize() const { return containerSize; }

    const CPoint& getScrollOffset() const;
    void setScrollOffset(const CPoint& offset);
    // Scrolls as little as needed to show rect (in the content's coordinates), its top left
    // corner first when it is larger than the visible area.
    void scrollTo(const CRect& rect);
    // The part of the content that shows, in the content's coordinates.
    CRect getVisibleContentRect() const;

    // The 1-point line around the view, unless the style says kDontDrawFrame.
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }

    // The content's views.
    bool addView(CView* view, CView* before = nullptr) override;
    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& rect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Scrolls vertically: distance > 0 towards the top. Taken whenever there is anything to
    // scroll vertically, even at the end, so that an enclosing view does not scroll instead.
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

protected:
    ~CScrollView() override = default;

    // Keeps a strip of this height at the top free of content and scrollbars, for something
    // that scrolls sideways only, such as a header row.
    void setReservedTop(CCoord height);
    // The strip, in the view's own coordinates; empty without one.
    CRect getReservedTopRect() const;
    // Where the content shows, in the view's own coordinates.
    CRect getContentArea() const;
    // Points scrolled per unit of wheel distance: three lines of 16 points.
    virtual CCoord getWheelStep() const { return 3 * 16; }

private:
    void valueChanged(CControl* control) override;

    // Inside the frame line, when there is one.
    CRect getInnerArea() const;
    void updateScrollbarSet();
    void layoutSubviews();
    CPoint getMaxScrollOffset() const;
    void moveContent(CPoint offset);
    void updateScrollbarValues();

    CScrollContainer* content = nullptr;
    CScrollbar* verticalBar = nullptr;
    CScrollbar* horizontalBar = nullptr;
    CRect containerSize;
    int32_t style;
    CCoord scrollbarWidth;
    CCoord reservedTop = 0;
    CColor frameColor = CColor(90, 90, 90);
    // A press in the content that is still held: auto-drag scrolling follows it.
    bool contentPressed = false;
};

}  // namespace Ui
