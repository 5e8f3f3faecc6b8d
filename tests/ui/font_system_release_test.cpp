// A font system that nobody holds any more gives back its font configuration: an editor
// opened and closed again and again must not leak one each time. The sanitizer build's leak
// check at exit catches a configuration that stays behind; fontconfig keeps the last few
// reachable, so it takes a dozen rounds to show.

#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cview.h"

#include <gtest/gtest.h>

namespace Ui::Testing {
namespace {

class TextView : public CView
{
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        context->setFont(kSystemFont);
        context->drawString("Aa", getViewSize());
    }
};

TEST(FontSystemRelease, AFontSystemNobodyHoldsGivesBackItsConfiguration)
{
    for (int round = 0; round < 12; ++round)
    {
        std::weak_ptr<FontSystem> fonts;
        {
            OffscreenFrame frame(CRect(0, 0, 40, 20));
            fonts = testFonts();
            frame->addView(new TextView(CRect(0, 0, 40, 20)));
            frame.render();
        }
        EXPECT_TRUE(fonts.expired()) << "round " << round;
    }
}

}  // namespace
}  // namespace Ui::Testing
