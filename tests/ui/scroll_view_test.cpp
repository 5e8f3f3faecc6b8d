// Scroll views and scrollbars in an offscreen frame: offsets, the wheel, the bars' look and
// mouse handling, and where the content's views receive the pointer.

#include "tests/ui/offscreen_frame.h"
#include "ui/views/cscrollbar.h"
#include "ui/views/cscrollview.h"

#include <gtest/gtest.h>

#include <optional>

namespace Ui::Testing {
namespace {

constexpr CColor kGrey(40, 40, 40);
constexpr CColor kRed(255, 0, 0);
constexpr CColor kBlue(0, 0, 255);
constexpr CColor kGreen(0, 200, 0);
constexpr CColor kYellow(255, 255, 0);
constexpr CColor kMagenta(255, 0, 255);

// Where the scroll view sits in the frame; it is 200 x 150.
constexpr CRect kPlace(20, 10, 220, 160);
constexpr CCoord kBarWidth = 12;

CViewContainer* filled(const CRect& size, const CColor& color)
{
    auto* view = new CViewContainer(size);
    view->setBackgroundColor(color);
    return view;
}

// A view in the content that records where presses reach it.
class PressRecorder : public CView
{
public:
    using CView::CView;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        pressedAt = where;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override { return kMouseEventHandled; }

    std::optional<CPoint> pressedAt;

protected:
    ~PressRecorder() override = default;
};

// A frame holding one scroll view whose content is red for its first 100 points and blue
// below.
class Scrolling : public testing::Test
{
protected:
    void open(int32_t style, const CRect& containerSize = CRect(0, 0, 200, 1000))
    {
        frame = std::make_unique<OffscreenFrame>(CRect(0, 0, 300, 200));
        (*frame)->setBackgroundColor(kGrey);
        view = new CScrollView(kPlace, containerSize, style, kBarWidth);
        view->addView(filled(CRect(0, 0, containerSize.getWidth(), 100), kRed));
        view->addView(filled(CRect(0, 100, containerSize.getWidth(), containerSize.getHeight()), kBlue));
        (*frame)->addView(view);
        frame->render();
    }
    CColor pixel(CCoord x, CCoord y) const { return frame->pixel(static_cast<int>(x), static_cast<int>(y)); }
    CRect inFrame(CRect rect) const { return rect.offset(kPlace.left, kPlace.top); }

    std::unique_ptr<OffscreenFrame> frame;
    CScrollView* view = nullptr;
};

TEST_F(Scrolling, OffsetAndWheelAreClampedAndMoveWhatIsDrawn)
{
    // 1000 points of content in 150 visible: the offset runs from 0 to 850.
    struct Case
    {
        const char* name;
        CCoord start;
        std::optional<CPoint> offset;
        float wheel;
        CCoord expected;
    } cases[] = {
        {"offset", 0, CPoint(0, 60), 0, 60},
        {"offset above the top", 300, CPoint(0, -50), 0, 0},
        {"offset beyond the end", 0, CPoint(0, 5000), 0, 850},
        {"sideways without room", 0, CPoint(30, 60), 0, 60},
        {"wheel down one notch", 0, std::nullopt, -1, 48},
        {"wheel up one notch", 100, std::nullopt, 1, 52},
        {"wheel up at the top", 0, std::nullopt, 1, 0},
        {"wheel down past the end", 800, std::nullopt, -5, 850},
    };
    for (const Case& c : cases)
    {
        open(CScrollView::kVerticalScrollbar | CScrollView::kOverlayScrollbars | CScrollView::kDontDrawFrame);
        view->setScrollOffset(CPoint(0, c.start));
        frame->render();
        if (c.offset)
            view->setScrollOffset(*c.offset);
        else
        {
            EXPECT_TRUE(frame->window().wheel(100, 80, c.wheel, 0)) << c.name;
        }
        EXPECT_EQ(view->getScrollOffset(), CPoint(0, c.expected)) << c.name;
        EXPECT_EQ(view->getVisibleContentRect(), CRect(0, c.expected, 200, c.expected + 150)) << c.name;

        CRect invalid;
        for (const CRect& each : (*frame)->getInvalidRects())
            invalid.unite(each);
        if (c.start != c.expected)
        {
            EXPECT_FALSE(invalid.isEmpty()) << c.name;
            EXPECT_EQ(CRect(invalid).bound(kPlace), invalid) << c.name << ": only the scroll view redraws";
        }

        frame->render();
        // The red band's lower edge, in the frame.
        const CCoord edge = kPlace.top + 100 - c.expected;
        if (edge > kPlace.top)
        {
            EXPECT_EQ(pixel(100, edge - 1), kRed) << c.name;
        }
        if (edge < kPlace.bottom)
        {
            EXPECT_EQ(pixel(100, std::max(edge, kPlace.top)), kBlue) << c.name;
        }
        EXPECT_EQ(pixel(100, kPlace.bottom), kGrey) << c.name << ": the content stays inside the view";
    }
}

TEST_F(Scrolling, WheelIsLeftToOthersWhenNothingScrollsVertically)
{
    open(CScrollView::kVerticalScrollbar, CRect(0, 0, 200, 100));
    EXPECT_FALSE(frame->window().wheel(100, 80, -1, 0));
    EXPECT_EQ(view->getScrollOffset(), CPoint(0, 0));
}

TEST_F(Scrolling, OverlaidBarsLieOverTheContentOthersBesideIt)
{
    // A half-transparent bar background shows what lies beneath it.
    const CColor halfWhite(255, 255, 255, 128);
    struct Case
    {
        int32_t style;
        CCoord visibleWidth;
        CColor beneath;
    } cases[] = {
        {CScrollView::kVerticalScrollbar | CScrollView::kOverlayScrollbars, 200, kRed},
        {CScrollView::kVerticalScrollbar, 200 - kBarWidth, kGrey},
    };
    for (const Case& c : cases)
    {
        open(c.style | CScrollView::kDontDrawFrame);
        CScrollbar* bar = view->getVerticalScrollbar();
        ASSERT_NE(bar, nullptr);
        bar->setBackgroundColor(halfWhite);
        bar->setFrameColor(kTransparentCColor);
        bar->setScrollerColor(kTransparentCColor);
        frame->render();
        EXPECT_EQ(view->getVisibleContentRect().getWidth(), c.visibleWidth);
        const CColor seen = pixel(kPlace.right - kBarWidth / 2, kPlace.top + 50);
        EXPECT_NEAR(seen.red, (255 + c.beneath.red) / 2, 2);
        EXPECT_NEAR(seen.blue, (255 + c.beneath.blue) / 2, 2);
        EXPECT_EQ(pixel(kPlace.right - kBarWidth - 1, kPlace.top + 50), kRed);
    }
}

TEST_F(Scrolling, ScrollbarsDrawBackgroundFrameAndScroller)
{
    for (const bool vertical : {true, false})
    {
        if (vertical)
            open(CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, CRect(0, 0, 100, 1000));
        else
            open(CScrollView::kHorizontalScrollbar | CScrollView::kDontDrawFrame, CRect(0, 0, 1000, 100));
        CScrollbar* bar = vertical ? view->getVerticalScrollbar() : view->getHorizontalScrollbar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(vertical ? view->getHorizontalScrollbar() : view->getVerticalScrollbar(), nullptr);
        bar->setBackgroundColor(kGreen);
        bar->setFrameColor(kYellow);
        bar->setScrollerColor(kMagenta);
        EXPECT_EQ(bar->getBackgroundColor(), kGreen);
        EXPECT_EQ(bar->getFrameColor(), kYellow);
        EXPECT_EQ(bar->getScrollerColor(), kMagenta);
        frame->render();

        const CRect barRect = inFrame(bar->getViewSize());
        const CRect scroller = inFrame(bar->getScrollerRect());
        EXPECT_EQ(vertical ? barRect.getWidth() : barRect.getHeight(), kBarWidth);
        EXPECT_EQ(pixel(barRect.left, barRect.top + barRect.getHeight() / 2), kYellow);
        EXPECT_EQ(pixel(barRect.right - 1, barRect.bottom - 1), kYellow);
        EXPECT_EQ(pixel(scroller.getCenter().x, scroller.getCenter().y), kMagenta);
        // At offset 0 the scroller is at the start; the rest of the track shows the background.
        if (vertical)
        {
            EXPECT_EQ(pixel(barRect.getCenter().x, barRect.bottom - 10), kGreen);
        }
        else
        {
            EXPECT_EQ(pixel(barRect.right - 10, barRect.getCenter().y), kGreen);
        }
        // The scroller is as long against the track as the view against the content.
        const CCoord length = vertical ? scroller.getHeight() : scroller.getWidth();
        const CCoord track = (vertical ? barRect.getHeight() : barRect.getWidth()) - 4;
        EXPECT_NEAR(length, track * (vertical ? 150.0 : 200.0) / 1000, 0.01);
    }
}

TEST_F(Scrolling, ScrollerDragsAndTrackClicksPage)
{
    struct Case
    {
        const char* name;
        CCoord start;
        bool onScroller;
        CCoord pressDy;  // from the scroller's centre, or a track point's from the bar's top
        CCoord dragDy;
        int32_t buttons;
        CCoord expected;  // negative: computed from the drag
    } cases[] = {
        {"drag the scroller", 0, true, 0, 60, kLButton, -1},
        {"drag beyond the end", 0, true, 0, 1000, kLButton, 850},
        {"click below the scroller", 0, false, 140, 0, kLButton, 150},
        {"click above the scroller", 400, false, 3, 0, kLButton, 250},
        {"right button", 0, true, 0, 60, kRButton, 0},
    };
    for (const Case& c : cases)
    {
        open(CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame);
        view->setScrollOffset(CPoint(0, c.start));
        CScrollbar* bar = view->getVerticalScrollbar();
        const CRect barRect = inFrame(bar->getViewSize());
        const CRect scroller = inFrame(bar->getScrollerRect());
        const CCoord x = barRect.getCenter().x;
        const CCoord y = c.onScroller ? scroller.getCenter().y + c.pressDy : barRect.top + c.pressDy;
        frame->window().mouseDown(x, y, c.buttons);
        frame->window().mouseMoved(x, y + c.dragDy, c.buttons);
        frame->window().mouseUp(x, y + c.dragDy, c.buttons);
        const CCoord travel = barRect.getHeight() - 4 - scroller.getHeight();
        const CCoord expected = c.expected >= 0 ? c.expected : c.dragDy / travel * 850;
        EXPECT_NEAR(view->getScrollOffset().y, expected, 0.01) << c.name;
        EXPECT_FLOAT_EQ(bar->getValue(), static_cast<float>(expected / 850)) << c.name;
        EXPECT_FALSE(bar->isEditing()) << c.name;
    }
}

TEST_F(Scrolling, ContentViewsReceiveThePointInContentCoordinates)
{
    struct Case
    {
        int32_t style;
        CPoint expected;
    } cases[] = {
        // 30 across and 70 down in the frame's view, 250 scrolled
        {CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, CPoint(30, 320)},
        // the frame line moves the content in by a point
        {CScrollView::kVerticalScrollbar, CPoint(29, 319)},
    };
    for (const Case& c : cases)
    {
        open(c.style);
        auto* recorder = new PressRecorder(CRect(0, 300, 150, 400));
        view->addView(recorder);
        view->setScrollOffset(CPoint(0, 250));
        frame->window().mouseDown(kPlace.left + 30, kPlace.top + 70, kLButton);
        frame->window().mouseUp(kPlace.left + 30, kPlace.top + 70, kLButton);
        ASSERT_TRUE(recorder->pressedAt.has_value());
        EXPECT_EQ(*recorder->pressedAt, c.expected);
    }
}

TEST_F(Scrolling, AutoDragScrollingFollowsAPressDraggedOutOfTheView)
{
    for (const bool autoDrag : {true, false})
    {
        open(CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame
             | (autoDrag ? CScrollView::kAutoDragScrolling : 0));
        view->addView(new PressRecorder(CRect(0, 0, 150, 1000)));
        frame->window().mouseDown(kPlace.left + 30, kPlace.top + 70, kLButton);
        frame->window().mouseMoved(kPlace.left + 30, kPlace.bottom + 30, kLButton);
        frame->window().mouseUp(kPlace.left + 30, kPlace.bottom + 30, kLButton);
        EXPECT_EQ(view->getScrollOffset().y, autoDrag ? 30 : 0);
    }
}

TEST_F(Scrolling, StyleAddsAndRemovesScrollbarsAndKeepsThoseThatStay)
{
    open(0);
    EXPECT_EQ(view->getVerticalScrollbar(), nullptr);
    EXPECT_EQ(view->getHorizontalScrollbar(), nullptr);

    view->setStyle(CScrollView::kVerticalScrollbar);
    ASSERT_NE(view->getVerticalScrollbar(), nullptr);
    view->getVerticalScrollbar()->setScrollerColor(kMagenta);
    view->setStyle(CScrollView::kVerticalScrollbar | CScrollView::kHorizontalScrollbar);
    ASSERT_NE(view->getHorizontalScrollbar(), nullptr);
    ASSERT_NE(view->getVerticalScrollbar(), nullptr);
    EXPECT_EQ(view->getVerticalScrollbar()->getScrollerColor(), kMagenta);

    view->setScrollbarWidth(8);
    EXPECT_EQ(view->getVerticalScrollbar()->getViewSize().getWidth(), 8);
    EXPECT_EQ(view->getHorizontalScrollbar()->getViewSize().getHeight(), 8);

    view->setStyle(CScrollView::kHorizontalScrollbar);
    EXPECT_EQ(view->getVerticalScrollbar(), nullptr);
    EXPECT_NE(view->getHorizontalScrollbar(), nullptr);
}

TEST_F(Scrolling, ContainerSizeKeepsTheOffsetOrItsPlaceInTheRange)
{
    struct Case
    {
        bool keepVisibleArea;
        CCoord height;
        CCoord expected;
    } cases[] = {
        {true, 2000, 425},
        {false, 2000, 925},
        {true, 300, 150},
        {false, 100, 0},
    };
    for (const Case& c : cases)
    {
        open(CScrollView::kVerticalScrollbar | CScrollView::kOverlayScrollbars | CScrollView::kDontDrawFrame);
        view->setScrollOffset(CPoint(0, 425));  // half of 850
        view->setContainerSize(CRect(0, 0, 200, c.height), c.keepVisibleArea);
        EXPECT_EQ(view->getContainerSize(), CRect(0, 0, 200, c.height));
        EXPECT_EQ(view->getScrollOffset().y, c.expected) << c.keepVisibleArea << " " << c.height;
    }
}

TEST_F(Scrolling, ScrollToShowsARectangleWithTheLeastScrolling)
{
    // The view shows 150 of 1000 points; it starts at 300.
    struct Case
    {
        const char* name;
        CRect rect;
        CCoord expected;
    } cases[] = {
        {"already visible", CRect(0, 320, 50, 400), 300},
        {"below", CRect(0, 500, 50, 520), 370},
        {"above", CRect(0, 100, 50, 120), 100},
        {"taller than the view", CRect(0, 600, 50, 900), 600},
        {"beyond the content", CRect(0, 990, 50, 1100), 850},
    };
    for (const Case& c : cases)
    {
        open(CScrollView::kVerticalScrollbar | CScrollView::kOverlayScrollbars | CScrollView::kDontDrawFrame);
        view->setScrollOffset(CPoint(0, 300));
        view->scrollTo(c.rect);
        EXPECT_EQ(view->getScrollOffset(), CPoint(0, c.expected)) << c.name;
    }
}

TEST_F(Scrolling, FrameLineUnlessTheStyleSaysOtherwise)
{
    for (const bool framed : {true, false})
    {
        open(CScrollView::kVerticalScrollbar | (framed ? 0 : CScrollView::kDontDrawFrame));
        view->setFrameColor(kYellow);
        frame->render();
        const CColor edge = framed ? kYellow : kRed;
        EXPECT_EQ(pixel(kPlace.left, kPlace.top + 50), edge);
        EXPECT_EQ(pixel(kPlace.left + 50, kPlace.top), edge);
        EXPECT_EQ(pixel(kPlace.left + 1, kPlace.top + 50), kRed);
        if (framed)
        {
            EXPECT_EQ(pixel(kPlace.right - 1, kPlace.top + 50), kYellow) << "the bar lies inside the frame";
            EXPECT_EQ(pixel(kPlace.left + 50, kPlace.bottom - 1), kYellow);
        }
    }
}

TEST_F(Scrolling, ACopyHasItsOwnContentAndBars)
{
    open(CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame);
    view->setScrollOffset(CPoint(0, 100));
    view->getVerticalScrollbar()->setScrollerColor(kMagenta);
    auto* copy = static_cast<CScrollView*>(view->newCopy());
    copy->setViewSize(CRect(kPlace).offset(0, 200));
    (*frame)->addView(copy);

    ASSERT_NE(copy->getVerticalScrollbar(), nullptr);
    EXPECT_NE(copy->getVerticalScrollbar(), view->getVerticalScrollbar());
    EXPECT_EQ(copy->getVerticalScrollbar()->getScrollerColor(), kMagenta);
    EXPECT_EQ(copy->getScrollOffset(), CPoint(0, 100));
    copy->setScrollOffset(CPoint(0, 400));
    EXPECT_EQ(view->getScrollOffset(), CPoint(0, 100));
    // The copy's bar scrolls the copy.
    copy->getVerticalScrollbar()->setValue(0);
    copy->getVerticalScrollbar()->valueChanged();
    EXPECT_EQ(copy->getScrollOffset(), CPoint(0, 0));
    EXPECT_EQ(view->getScrollOffset(), CPoint(0, 100));
}

}  // namespace
}  // namespace Ui::Testing
