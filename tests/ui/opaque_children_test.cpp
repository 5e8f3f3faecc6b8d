// A container leaves its background out where an opaque child paints over it. That may save
// writing pixels, never change them: the picture must equal one with every background painted
// in full, at zooms that put edges between pixels and after a partial redraw.

#include "tests/ui/offscreen_frame.h"
#include "ui/views/cscrollcontainer.h"
#include "ui/views/cviewcontainer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ui::Testing {
namespace {

constexpr CColor kGrey(20, 20, 20);
constexpr CColor kRed(255, 0, 0);
constexpr CColor kGreen(0, 200, 0);
constexpr CColor kBlue(0, 0, 255);
constexpr CColor kWhite(255, 255, 255);

// An opaque container that does not say so: everything beneath it is painted in full.
class UnsaidOpaque : public CViewContainer
{
public:
    using CViewContainer::CViewContainer;
    void addOpaqueAreas(std::vector<CRect>&, const CRect&) const override {}

protected:
    ~UnsaidOpaque() override = default;
};

// Says it is opaque and paints nothing, so that what was left out beneath it shows.
class ClaimsOpaque : public CView
{
public:
    using CView::CView;
    void addOpaqueAreas(std::vector<CRect>& areas, const CRect& clip) const override
    {
        CRect covered = getViewSize();
        covered.bound(clip);
        if (!covered.isEmpty())
            areas.push_back(covered);
    }
    void draw(CDrawContext*) override {}

protected:
    ~ClaimsOpaque() override = default;
};

template <class Opaque>
CViewContainer* opaque(const CRect& size, const CColor& color)
{
    CViewContainer* view = new Opaque(size);
    view->setBackgroundColor(color);
    return view;
}

// Nested and overlapping opaque containers at places off the pixel grid, in a transparent
// group and in a scrolled container.
template <class Opaque>
std::unique_ptr<OffscreenFrame> scene(double zoom)
{
    auto frame = std::make_unique<OffscreenFrame>(CRect(0, 0, 120, 80), zoom);
    (*frame)->setBackgroundColor(kGrey);
    auto* group = new CViewContainer(CRect(10.5, 10.5, 110, 70));
    CViewContainer* red = opaque<Opaque>(CRect(3, 3, 43.3, 33), kRed);
    red->addView(opaque<Opaque>(CRect(5.25, 5.25, 20, 20), kBlue));
    group->addView(red);
    group->addView(opaque<Opaque>(CRect(30, 20, 90.7, 50), kGreen));
    auto* scrolled = new CScrollContainer(CRect(60.2, 2, 98, 18.6));
    scrolled->setScrollOffset(CPoint(7.3, 4));
    scrolled->addView(opaque<Opaque>(CRect(0, 0, 30, 30), kWhite));
    group->addView(scrolled);
    (*frame)->addView(group);
    frame->render();
    return frame;
}

int differingPixels(const OffscreenFrame& a, const OffscreenFrame& b, double zoom)
{
    int differing = 0;
    const int width = static_cast<int>(std::lround(120 * zoom));
    const int height = static_cast<int>(std::lround(80 * zoom));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

TEST(OpaqueChildren, TheBackgroundLeftOutBeneathThemNeverShows)
{
    for (double zoom : {1.0, 1.5, 2.5, 6.0})
    {
        std::unique_ptr<OffscreenFrame> cut = scene<CViewContainer>(zoom);
        std::unique_ptr<OffscreenFrame> full = scene<UnsaidOpaque>(zoom);
        EXPECT_EQ(differingPixels(*cut, *full, zoom), 0) << "zoom " << zoom;

        // A partial redraw across the edges, with a background that changed.
        for (OffscreenFrame* frame : {cut.get(), full.get()})
        {
            (*frame)->setBackgroundColor(kBlue);
            (*frame)->invalidRect(CRect(20.3, 15.7, 80.2, 40.1));
            frame->render();
        }
        EXPECT_EQ(differingPixels(*cut, *full, zoom), 0) << "redrawn at zoom " << zoom;
    }
}

// Only whole device pixels are left out: a pixel the opaque view covers in part still gets
// the background, at the view's place through a moved container.
TEST(OpaqueChildren, OnlyWholePixelsAreLeftOut)
{
    OffscreenFrame frame(CRect(0, 0, 40, 40), 1.5);
    frame->setBackgroundColor(kRed);
    auto* group = new CViewContainer(CRect(2, 2, 40, 40));
    group->addView(new ClaimsOpaque(CRect(1, 1, 11, 11)));  // pixels 4.5 to 19.5
    frame->addView(group);
    frame.render();
    struct Case
    {
        int x, y;
        bool painted;
    } cases[] = {{4, 4, true}, {5, 5, false}, {18, 18, false}, {19, 19, true}, {4, 10, true}, {10, 19, true}};
    for (const Case& c : cases)
        EXPECT_EQ(frame.pixel(c.x, c.y) == kRed, c.painted) << c.x << "," << c.y;
}

}  // namespace
}  // namespace Ui::Testing
