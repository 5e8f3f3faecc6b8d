// A whole frame of a data browser, 420 x 300 with a header and five columns of short texts:
// what a frame costs must not follow the row count. Ten rows leave part of the view empty;
// twelve fill it, as many as show of a million.

#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cdatabrowser.h"
#include "ui/views/cscrollbar.h"
#include "ui/views/databrowserdelegateadapter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace Ui;

class TextDelegate : public DataBrowserDelegateAdapter
{
public:
    explicit TextDelegate(int32_t rows)
    : rows(rows)
    , font(makeOwned<CFontDesc>("Inter", 12))
    {
    }

    int32_t dbGetNumRows(CDataBrowser*) override { return rows; }
    int32_t dbGetNumColumns(CDataBrowser*) override { return 5; }
    CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser*) override
    {
        return index == 0 ? 100 : index == 1 ? 90 : 70;
    }
    CCoord dbGetRowHeight(CDataBrowser*) override { return 24; }
    void dbDrawHeader(CDrawContext* context, const CRect& size, int32_t column, int32_t,
                      CDataBrowser*) override
    {
        static const char* const titles[] = {"TIME", "TYPE", "CHANNEL", "NOTE", "VELOCITY"};
        context->setFont(font);
        context->setFontColor(CColor(0, 206, 255));
        context->drawString(titles[column], size, kLeftText);
    }
    void dbDrawCell(CDrawContext* context, const CRect& size, int32_t row, int32_t column, int32_t,
                    CDataBrowser*) override
    {
        static const char* const texts[] = {"On", "1", "C4", "100"};
        char time[32];
        if (column == 0)
            std::snprintf(time, sizeof time, "%d  1  1  000", row % 9 + 1);
        context->setFont(font);
        context->setFontColor(CColor(191, 191, 191));
        context->drawString(column == 0 ? time : texts[column - 1], size, kLeftText);
        ++cellsDrawn;
    }

    int32_t rows;
    SharedPointer<CFontDesc> font;
    int64_t cellsDrawn = 0;
};

void fullFrame(benchmark::State& state)
{
    TextDelegate delegate(static_cast<int32_t>(state.range(0)));
    Testing::OffscreenFrame frame(CRect(0, 0, 420, 300));
    auto* browser = new CDataBrowser(CRect(0, 0, 420, 300), &delegate);
    browser->setBackgroundColor(CColor(20, 20, 20));
    browser->setStyle(CDataBrowser::kDrawHeader | CScrollView::kOverlayScrollbars
                      | CScrollView::kDontDrawFrame | CScrollView::kVerticalScrollbar);
    browser->setScrollbarWidth(12);
    CScrollbar* bar = browser->getVerticalScrollbar();
    bar->setBackgroundColor(CColor(200, 200, 200, 20));
    bar->setFrameColor(CColor(200, 200, 200, 20));
    bar->setScrollerColor(CColor(200, 200, 200, 200));
    frame->addView(browser);
    // The middle of the range; a view that cannot scroll stays at the top.
    browser->setScrollOffset(CPoint(0, browser->getContainerSize().getHeight() / 2 - 138));
    frame.render();

    delegate.cellsDrawn = 0;
    for (auto _ : state)
    {
        frame->invalid();
        frame.render();
    }
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(delegate.cellsDrawn), benchmark::Counter::kAvgIterations);
    if (const char* path = std::getenv("TONQUIL_BENCH_PNG"))
        frame.writePng(std::string(path) + "-" + std::to_string(state.range(0)) + ".png");
}
BENCHMARK(fullFrame)->Arg(10)->Arg(12)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
