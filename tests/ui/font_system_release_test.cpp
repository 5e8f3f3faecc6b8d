// A font system that nobody holds any more gives back its faces and its FreeType library: an
// editor opened and closed again and again must not leak them each time. cairo keeps the
// fonts it drew with for a while after their last user; once it lets go of them too, their
// FreeType objects and bytes must go with them. The sanitizer build's leak check at exit
// catches whatever stays behind.

#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cview.h"

#include <gtest/gtest.h>

#include <cairo.h>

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

protected:
    ~TextView() override = default;
};

TEST(FontSystemRelease, AFontSystemNobodyHoldsGivesBackItsFaces)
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
    // Only a test may do this: it empties cairo's caches for the whole process, and every
    // face cairo still held is ended now.
    cairo_debug_reset_static_data();
}

}  // namespace
}  // namespace Ui::Testing
