// Views, containers and controls driven by synthetic mouse events on an offscreen frame.

#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/csegmentbutton.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/cviewswitchcontainer.h"
#include "ui/views/icontrollistener.h"
#include "ui/views/iviewlistener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ui::Testing {
namespace {

// Remembers every press it gets, in the coordinates it got it.
class ProbeView : public CView
{
public:
    explicit ProbeView(const CRect& size, CMouseEventResult answer = kMouseEventHandled)
    : CView(size)
    , answer(answer)
    {
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        downs.push_back(where);
        return answer;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        moves.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        ups.push_back(where);
        return kMouseEventHandled;
    }
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(CColor(200, 0, 0));
        context->drawRect(getViewSize(), kDrawFilled);
    }

    static inline int destroyed = 0;
    CMouseEventResult answer;
    std::vector<CPoint> downs, moves, ups;
    int draws = 0;

protected:
    ~ProbeView() override { ++destroyed; }
};

struct ListenerLog : ViewListenerAdapter
{
    void viewAttached(CView* view) override { events.push_back("attached " + name(view)); }
    void viewRemoved(CView* view) override { events.push_back("removed " + name(view)); }
    void viewWillDelete(CView* view) override { events.push_back("deleted " + name(view)); }
    std::string name(CView* view) const
    {
        // The newest name first: a new view may take a deleted one's address.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
        {
            if (it->first == view)
                return it->second;
        }
        return "?";
    }
    std::vector<std::pair<CView*, std::string>> names;
    std::vector<std::string> events;
};

TEST(Mouse, PressesReachTheTopmostChildInItsParentsCoordinates)
{
    OffscreenFrame frame(CRect(0, 0, 200, 100), 2);
    auto* container = new CViewContainer(CRect(50, 20, 150, 80));
    auto* below = new ProbeView(CRect(0, 0, 100, 60));
    auto* above = new ProbeView(CRect(10, 10, 30, 30));
    container->addView(below);
    container->addView(above);
    frame->addView(container);

    // Pixels at zoom 2: (130, 70) is (65, 35) in the frame, (15, 15) in the container.
    frame.window().mouseDown(130, 70, kLButton);
    frame.window().mouseMoved(140, 80, kLButton);
    frame.window().mouseUp(150, 90, kLButton);
    ASSERT_EQ(above->downs.size(), 1u);
    EXPECT_EQ(above->downs[0], CPoint(15, 15));
    EXPECT_TRUE(below->downs.empty());
    // The view that took the press gets the moves and the release, wherever they are.
    ASSERT_EQ(above->moves.size(), 1u);
    EXPECT_EQ(above->moves[0], CPoint(20, 20));
    ASSERT_EQ(above->ups.size(), 1u);
    EXPECT_EQ(above->ups[0], CPoint(25, 25));

    // Outside the upper child the press falls through to the one below.
    frame.window().mouseDown(180, 140, kLButton);
    ASSERT_EQ(below->downs.size(), 1u);
    EXPECT_EQ(below->downs[0], CPoint(40, 50));
}

TEST(Mouse, DeclinedHiddenAndDisabledViewsLetThePressThrough)
{
    OffscreenFrame frame(CRect(0, 0, 100, 100));
    auto* below = new ProbeView(CRect(0, 0, 100, 100));
    auto* declining = new ProbeView(CRect(0, 0, 50, 50), kMouseEventNotImplemented);
    auto* hidden = new ProbeView(CRect(0, 0, 50, 50));
    auto* disabled = new ProbeView(CRect(0, 0, 50, 50));
    hidden->setVisible(false);
    disabled->setMouseEnabled(false);
    for (CView* view : {static_cast<CView*>(below), static_cast<CView*>(declining),
                        static_cast<CView*>(hidden), static_cast<CView*>(disabled)})
        frame->addView(view);
    EXPECT_EQ(frame.window().mouseDown(10, 10, kLButton), kMouseEventHandled);
    EXPECT_EQ(declining->downs.size(), 1u);
    EXPECT_TRUE(hidden->downs.empty());
    EXPECT_TRUE(disabled->downs.empty());
    EXPECT_EQ(below->downs.size(), 1u);
}

TEST(Listeners, RemovalIsToldAndRemoveAllReleases)
{
    ProbeView::destroyed = 0;
    ListenerLog log;
    OffscreenFrame frame(CRect(0, 0, 100, 100));
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    auto* a = new ProbeView(CRect(0, 0, 10, 10));
    auto* b = new ProbeView(CRect(10, 0, 20, 10));
    log.names = {{container, "container"}, {a, "a"}, {b, "b"}};
    for (CView* view : {static_cast<CView*>(container), static_cast<CView*>(a), static_cast<CView*>(b)})
        view->registerViewListener(&log);
    container->addView(a);
    container->addView(b);
    frame->addView(container);
    EXPECT_EQ(log.events, (std::vector<std::string>{"attached container", "attached a", "attached b"}));

    log.events.clear();
    // Without forget the container's references pass to the caller.
    container->removeAll(false);
    EXPECT_EQ(log.events, (std::vector<std::string>{"removed a", "removed b"}));
    EXPECT_EQ(ProbeView::destroyed, 0);
    a->forget();
    b->forget();
    EXPECT_EQ(ProbeView::destroyed, 2);

    log.events.clear();
    auto* c = new ProbeView(CRect(0, 0, 10, 10));
    log.names.push_back({c, "c"});
    c->registerViewListener(&log);
    container->addView(c);
    container->removeAll();  // with forget: released
    EXPECT_EQ(log.events, (std::vector<std::string>{"attached c", "removed c", "deleted c"}));
    EXPECT_EQ(ProbeView::destroyed, 3);
}

// A listener that goes away while it is being told, as a controller forgets a view.
struct SelfRemovingListener : ViewListenerAdapter
{
    void viewRemoved(CView* view) override
    {
        view->unregisterViewListener(this);
        view->unregisterViewListener(other);
        ++calls;
    }
    IViewListener* other = nullptr;
    int calls = 0;
};

TEST(Listeners, MayUnregisterWhileBeingTold)
{
    OffscreenFrame frame(CRect(0, 0, 100, 100));
    ListenerLog later;
    SelfRemovingListener first;
    first.other = &later;
    auto* view = new ProbeView(CRect(0, 0, 10, 10));
    frame->addView(view);
    view->registerViewListener(&first);
    view->registerViewListener(&later);
    frame->removeView(view);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(later.events.empty()) << "a listener unregistered meanwhile is not told";
}

TEST(Invalidation, OnlyTheChangedRectangleIsDrawn)
{
    OffscreenFrame frame(CRect(0, 0, 200, 100));
    auto* left = new ProbeView(CRect(0, 0, 100, 100));
    auto* right = new ProbeView(CRect(100, 0, 200, 100));
    frame->addView(left);
    frame->addView(right);
    frame.render();
    EXPECT_EQ(frame.render(), 0) << "nothing changed, nothing drawn";
    const int leftBefore = left->draws, rightBefore = right->draws;
    right->invalid();
    ASSERT_EQ(frame->getInvalidRects().size(), 1u);
    EXPECT_EQ(frame->getInvalidRects()[0], CRect(100, 0, 200, 100));
    EXPECT_EQ(frame.render(), 1);
    EXPECT_EQ(left->draws, leftBefore);
    EXPECT_EQ(right->draws, rightBefore + 1);
    EXPECT_TRUE(frame->getInvalidRects().empty());
}

TEST(Invalidation, OverlappingRectanglesMerge)
{
    OffscreenFrame frame(CRect(0, 0, 200, 100));
    frame.render();
    frame->invalidRect(CRect(0, 0, 50, 50));
    frame->invalidRect(CRect(40, 40, 60, 60));
    frame->invalidRect(CRect(150, 0, 160, 10));
    frame->invalidRect(CRect(-10, -10, 5, 5));
    ASSERT_EQ(frame->getInvalidRects().size(), 2u);
    EXPECT_EQ(frame->getInvalidRects()[0], CRect(150, 0, 160, 10));
    EXPECT_EQ(frame->getInvalidRects()[1], CRect(0, 0, 60, 60));
}

struct ControlLog : IControlListener
{
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    std::vector<float> values;
    int begins = 0, ends = 0;
};

TEST(Controls, ButtonReportsOneThenZeroForAClickReleasedOverIt)
{
    OffscreenFrame frame(CRect(0, 0, 100, 100));
    ControlLog log;
    auto* button = new CTextButton(CRect(10, 10, 60, 40), &log, 7, "GO");
    frame->addView(button);

    frame.window().mouseDown(20, 20, kLButton);
    EXPECT_TRUE(button->isHighlighted());
    frame.window().mouseUp(20, 20, kLButton);
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(log.ends, 1);

    log.values.clear();
    frame.window().mouseDown(20, 20, kLButton);
    frame.window().mouseMoved(90, 90, kLButton);
    frame.window().mouseUp(90, 90, kLButton);
    EXPECT_TRUE(log.values.empty()) << "released outside: no value";
    EXPECT_EQ(log.ends, 2);

    frame.window().mouseDown(20, 20, kRButton);
    frame.window().mouseUp(20, 20, kRButton);
    EXPECT_TRUE(log.values.empty()) << "only the left button presses";
}

TEST(Controls, SegmentsSelectByClickAndByValue)
{
    OffscreenFrame frame(CRect(0, 0, 300, 30));
    ControlLog log;
    auto* segments = new CSegmentButton(CRect(0, 0, 300, 30), &log, 1);
    segments->setSegmentNames({"A", "B", "C"});
    frame->addView(segments);

    frame.window().mouseDown(150, 15, kLButton);
    EXPECT_EQ(segments->getSelectedSegment(), 1u);
    EXPECT_EQ(log.values, (std::vector<float>{0.5f}));
    frame.window().mouseDown(150, 15, kLButton);
    EXPECT_EQ(log.values.size(), 1u) << "the selected segment again changes nothing";

    struct Case
    {
        float normalized;
        uint32_t segment;
    } cases[] = {{0, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 1}, {0.76f, 2}, {1, 2}, {-3, 0}, {7, 2}};
    for (const Case& c : cases)
    {
        segments->setValueNormalized(c.normalized);
        EXPECT_EQ(segments->getSelectedSegment(), c.segment) << c.normalized;
    }
}

TEST(ViewSwitch, BuildsThePageShownAndReleasesTheOneBefore)
{
    ListenerLog log;  // outlives the frame, whose closing removes the last page
    OffscreenFrame frame(CRect(0, 0, 100, 100));
    std::vector<int> built;
    auto* pages = new CViewSwitchContainer(CRect(0, 0, 100, 100));
    pages->setPageFactory(3, [&](int32_t index) -> CView* {
        built.push_back(index);
        auto* page = new ProbeView(CRect(5, 5, 50, 50));
        log.names.push_back({page, "page" + std::to_string(index)});
        page->registerViewListener(&log);
        return page;
    });
    pages->setCurrentViewIndex(1);
    EXPECT_TRUE(built.empty()) << "nothing is built before it is shown";
    frame->addView(pages);
    EXPECT_EQ(built, (std::vector<int>{1}));
    ASSERT_EQ(pages->getNbViews(), 1u);
    EXPECT_EQ(pages->getView(0)->getViewSize(), CRect(0, 0, 45, 45)) << "a page starts at the top left";

    pages->setCurrentPageByNormalized(1.0f);
    EXPECT_EQ(built, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"attached page1", "removed page1", "deleted page1",
                                                    "attached page2"}));
    pages->setCurrentPageByNormalized(1.0f);
    EXPECT_EQ(built.size(), 2u) << "the page shown is not built again";
    pages->setCurrentPageByNormalized(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(pages->getCurrentViewIndex(), 0);
}

}  // namespace
}  // namespace Ui::Testing
