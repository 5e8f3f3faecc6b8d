// The events page's table: a SingleEventTableDelegate in a data browser made as the editor
// makes it (420 x 300, header, overlaid scrollbar), placed where the editor's page puts it.
// A frame of the table must cost the same for a take of 100 events as for one of a million,
// and scrolling by a page redraws the table and nothing else.

#include "editor/single_event_table_delegate.h"
#include "tests/editor/event_table_browser.h"
#include "tests/ui/offscreen_frame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Dravlin;
using Ui::CRect;

constexpr CRect kTablePlace(220, 12, 640, 312);

// Every kind of message in turn, at positions that repeat every hundred events (some before
// the start), so that a short and a long take can show the same texts.
Take takeOf(size_t count)
{
    static const std::vector<std::vector<uint8_t>> messages = {
        {0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x40}, {0xA2, 0x3C, 0x20},       {0xB0, 0x07, 0x64}, {0xC0, 0x05},
        {0xD2, 0x40},       {0xE0, 0x00, 0x40}, {0xF0, 0x7E, 0x7F, 0xF7}, {0xB5, 0x7B, 0x00}, {0x3C}};
    Take take;
    take.startTime = 1700000000000;
    take.sampleRate = 48000;
    take.events.reserve(count);
    for (size_t i = 0; i < count; ++i)
        take.events.push_back(RecordedEvent{messages[i % messages.size()], static_cast<int64_t>(i) * 12000,
                                            120, 0.37 * static_cast<double>(i % 100) - 8});
    return take;
}

struct EventsPage
{
    explicit EventsPage(size_t events, double zoom = 1)
    : delegate(takeOf(events))
    , frame(CRect(0, 0, 640, 478), zoom)
    {
        frame->setFontSystem(Ui::FontSystem::get(
            TONQUIL_TEST_FONT_DIR, {{"RocketRegular", "Inter"}, {"PaperMono-Regular", "Inconsolata"}}));
        frame->setBackgroundColor(Ui::CColor(14, 14, 16));
        delegate.setHeaderFont(Ui::makeOwned<Ui::CFontDesc>("Inter", 11, Ui::kBoldFace));
        delegate.setBodyFont(Ui::makeOwned<Ui::CFontDesc>("Inter", 12));
        browser = Dravlin::Testing::makeEventTableBrowser(&delegate);
        browser->setViewSize(kTablePlace);
        frame->addView(browser);
        // Near the middle, showing from half of an event 88 of a hundred on: the end of a take
        // of 100 and the same texts in the middle of a long one.
        const size_t hundreds = events > 200 ? events / 200 - 1 : 0;
        browser->setScrollOffset(Ui::CPoint(0, 24 * (100.0 * static_cast<double>(hundreds) + 88.5)));
        frame.render();
    }
    ~EventsPage() { frame->removeAll(); }

    SingleEventTableDelegate delegate;
    Ui::Testing::OffscreenFrame frame;
    Ui::CDataBrowser* browser = nullptr;
};

void BM_DrawEventTable(benchmark::State& state)
{
    EventsPage page(static_cast<size_t>(state.range(0)), static_cast<double>(state.range(1)));
    for (auto _ : state)
    {
        page.browser->invalid();
        benchmark::DoNotOptimize(page.frame.render());
    }
    if (const char* path = std::getenv("TONQUIL_BENCH_PNG"))
        page.frame.writePng(std::string(path) + "-event-table-" + std::to_string(state.range(0)) + "-zoom"
                            + std::to_string(state.range(1)) + ".png");
}
BENCHMARK(BM_DrawEventTable)
    ->Args({100, 1})
    ->Args({1000000, 1})
    ->Args({100, 3})
    ->Args({1000000, 3})
    ->ArgNames({"events", "zoom"})
    ->Unit(benchmark::kMicrosecond);

// One page down per frame, back to the top at the end. The counters say how much of the
// frame was redrawn besides the table (nothing) and how much of the table (all of it).
void BM_ScrollOnePageDown(benchmark::State& state)
{
    EventsPage page(static_cast<size_t>(state.range(0)));
    page.browser->setScrollOffset(Ui::CPoint(0, 0));
    page.frame.render();
    const double pageHeight = kTablePlace.getHeight() - 24;
    const double end = page.browser->getContainerSize().getHeight() - pageHeight;
    double outside = 0;
    double inside = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const double y = page.browser->getScrollOffset().y;
        page.browser->setScrollOffset(Ui::CPoint(0, y >= end ? 0 : y + pageHeight));
        for (const CRect& rect : page.frame->getInvalidRects())
        {
            CRect within = rect;
            within.bound(kTablePlace);
            inside += within.getWidth() * within.getHeight();
            outside += rect.getWidth() * rect.getHeight() - within.getWidth() * within.getHeight();
        }
        benchmark::DoNotOptimize(page.frame.render());
        ++frames;
    }
    const double tableArea = kTablePlace.getWidth() * kTablePlace.getHeight();
    state.counters["redrawn_outside_table"] = outside / static_cast<double>(frames);
    state.counters["table_share_redrawn"] = inside / static_cast<double>(frames) / tableArea;
}
BENCHMARK(BM_ScrollOnePageDown)->Arg(100)->Arg(1000000)->ArgName("events")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
