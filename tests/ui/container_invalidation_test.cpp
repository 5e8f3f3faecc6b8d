// A container marks its own place in the frame for redrawing, wherever it sits: its size is
// in its parent's coordinates, while invalidRect takes its own.

#include "tests/ui/offscreen_frame.h"
#include "ui/views/cviewcontainer.h"

#include <gtest/gtest.h>

namespace Ui::Testing {
namespace {

TEST(ContainerInvalidation, AContainerAwayFromTheOriginInvalidatesItsOwnPlace)
{
    struct Case
    {
        const char* name;
        CRect outer;
        CRect inner;     // in outer's coordinates
        CRect expected;  // inner's place in the frame
    } cases[] = {
        {"at the origin", CRect(0, 0, 200, 200), CRect(0, 0, 50, 40), CRect(0, 0, 50, 40)},
        {"moved", CRect(0, 0, 200, 200), CRect(100, 100, 150, 140), CRect(100, 100, 150, 140)},
        {"nested", CRect(20, 30, 180, 190), CRect(10, 10, 60, 50), CRect(30, 40, 80, 80)},
    };
    for (const Case& c : cases)
    {
        OffscreenFrame frame(CRect(0, 0, 200, 200));
        auto* outer = new CViewContainer(c.outer);
        auto* inner = new CViewContainer(c.inner);
        outer->addView(inner);
        frame->addView(outer);
        frame.render();
        ASSERT_TRUE(frame->getInvalidRects().empty());

        inner->setBackgroundColor(CColor(255, 0, 0));
        ASSERT_EQ(frame->getInvalidRects().size(), 1u) << c.name;
        EXPECT_EQ(frame->getInvalidRects().front(), c.expected) << c.name;
        frame.render();
        EXPECT_EQ(frame.pixel(static_cast<int>(c.expected.left) + 1, static_cast<int>(c.expected.top) + 1),
                  CColor(255, 0, 0))
            << c.name;
    }
}

}  // namespace
}  // namespace Ui::Testing
