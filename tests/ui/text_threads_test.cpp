// Editors open in several windows, on several threads of a host, share one font system: text
// drawn on each at once comes out as it does alone.

#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/fontsystem.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <thread>
#include <vector>

namespace Ui::Testing {
namespace {

// Each call has its own surface, context and font descriptions, so the font system is the only
// thing that calls on different threads share.
std::vector<unsigned char> drawLines(const std::shared_ptr<FontSystem>& fonts, double scale)
{
    // Sized for scale 2, 400 by 120 pixels. At scale 1 the drawing fills only the top left
    // quarter, and the byte count stays the same.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200 * 2, 60 * 2);
    cairo_t* cr = cairo_create(image);
    {
        // The block ends the drawing context and the fonts before the cairo context they draw with
        // is destroyed.
        CDrawContext context(cr, scale, fonts);
        SharedPointer<CFontDesc> bold = makeOwned<CFontDesc>("RocketRegular", 13, kBoldFace);
        SharedPointer<CFontDesc> mono = makeOwned<CFontDesc>("PaperMono-Regular", 12);
        for (int line = 0; line < 3; ++line)
        {
            context.setFont(line == 1 ? mono.get() : bold.get());
            context.drawString(line == 1 ? "1  1  1  000" : "29 EVENTS \xE4\xB8\xAD",
                               CRect(4, 20.0 * line, 196, 20.0 * (line + 1)), kLeftText);
        }
    }
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, since drawing may still be
    // pending.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Rows are stride bytes apart, and all 120 are copied because the data goes away with the
    // surface.
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(image) * 60 * 2);
    cairo_surface_destroy(image);
    return pixels;
}

TEST(TextThreads, LinesDrawnOnSeveralThreadsAtOnceAreTheLinesDrawnAlone)
{
    const auto fonts = FontSystem::get(TONQUIL_TEST_FONT_DIR,
                                       {{"RocketRegular", "Inter"}, {"PaperMono-Regular", "Inconsolata"}});
    ASSERT_TRUE(fonts);
    // The reference pictures are made before any thread starts, index 0 at scale 1 and index 1 at
    // scale 2.
    const std::vector<unsigned char> alone[] = {drawLines(fonts, 1), drawLines(fonts, 2)};
    constexpr int kThreads = 6;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
            {
                // Neighbouring threads begin at different scales and each alternates, so both
                // sizes of the same fonts are in demand at once.
                const int which = (t + round) % 2;
                if (drawLines(fonts, which + 1) != alone[which])
                    ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace Ui::Testing
