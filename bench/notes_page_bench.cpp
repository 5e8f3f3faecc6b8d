// The chord and scale page: one refresh for a held triad and the redraw that follows, as
// after every block with a note on or off. The page is laid out as the editor's description
// lays it out, with the bundle's pictures and fonts, in an offscreen frame.

#include "tools/host/notes_page_controller.h"
#include "tools/host/test_host_application.h"
#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cbitmap.h"
#include "ui/views/cviewcontainer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Dravlin;
using Ui::CRect;

Ui::SharedPointer<Ui::CBitmap> picture(const std::string& name)
{
    const std::string base = std::string(TONQUIL_RESOURCES_DIR) + "/pictures/" + name;
    return Ui::CBitmap::loadPng({{1, base + ".png"}, {2, base + "#2x.png"}, {3, base + "#3x.png"}});
}

NoteFlags held(std::initializer_list<int> notes)
{
    NoteFlags flags{};
    for (int note : notes)
        flags[static_cast<size_t>(note)] = 1;
    return flags;
}

struct ChordPage
{
    explicit ChordPage(double zoom)
    : frame(CRect(0, 0, 640, 478), zoom)
    {
        frame->setFontSystem(Ui::FontSystem::get(TONQUIL_TEST_FONT_DIR, {{"sans-serif", "Inter"}}));
        frame->setBackgroundColor(Ui::CColor(14, 14, 16));
        controller = new Testing::NotesPageController();
        controller->initialize(&host);

        auto* container = new Ui::CViewContainer(CRect(0, 8, 640, 316));
        frame->addView(container);
        auto* keyboard = new Ui::CViewContainer(CRect(16, 322, 624, 418));
        keyboard->setBackground(picture("keyboard-big"));
        frame->addView(keyboard);
        const Ui::SharedPointer<Ui::CBitmap> white = picture("key-held-white");
        const Ui::SharedPointer<Ui::CBitmap> black = picture("key-held-black");
        for (int key = 0; key < kWhiteKeyOverlayCount; ++key)
        {
            auto* overlay = new Ui::CView(CRect(2 + 16.0 * key, 62, 14 + 16.0 * key, 90));
            overlay->setBackground(white);
            overlay->setVisible(false);
            keyboard->addView(overlay);
            controller->whiteKeyViews[static_cast<size_t>(key)] = overlay;
        }
        constexpr int whiteBelow[] = {0, 1, 3, 4, 5};
        for (int key = 0; key < kBlackKeyOverlayCount; ++key)
        {
            const double middle = 16.0 * (whiteBelow[key % 5] + 7 * (key / 5) + 1);
            auto* overlay = new Ui::CView(CRect(middle - 4, 2, middle + 4, 56));
            overlay->setBackground(black);
            overlay->setVisible(false);
            keyboard->addView(overlay);
            controller->blackKeyViews[static_cast<size_t>(key)] = overlay;
        }
        controller->chordsScalesContainer = container;
        controller->keyboardBgView = keyboard;
        controller->chordHeaderFont = Ui::makeOwned<Ui::CFontDesc>("Inter", 12, Ui::kBoldFace);
        controller->chordNameFont = Ui::makeOwned<Ui::CFontDesc>("Inter", 20, Ui::kBoldFace);
        controller->chordDetailsFont = Ui::makeOwned<Ui::CFontDesc>("Inter", 12);
        KeyboardBitmaps& bitmaps = controller->keyboardBitmaps;
        bitmaps.octave = picture("keyboard-octave");
        const char* const colours[] = {"blue", "green", "yellow", "red"};
        for (int32_t colour = 0; colour < 4; ++colour)
        {
            const std::string prefix = std::string("keyboard-") + colours[colour] + "-";
            bitmaps.cf[colour] = picture(prefix + "cf");
            bitmaps.dga[colour] = picture(prefix + "dga");
            bitmaps.eb[colour] = picture(prefix + "eb");
            bitmaps.blackkeys[colour] = picture(prefix + "blackkeys");
        }
        controller->refreshNotesPage(NoteFlags{});
        frame.render();
    }
    ~ChordPage()
    {
        controller->chordsScalesContainer = nullptr;
        controller->keyboardBgView = nullptr;
        controller->whiteKeyViews.fill(nullptr);
        controller->blackKeyViews.fill(nullptr);
        controller->terminate();
        controller->release();
    }

    Dravlin::Testing::TestHostApplication host;
    Ui::Testing::OffscreenFrame frame;
    Testing::NotesPageController* controller = nullptr;
};

// Arg 0: the same C major triad again and again (the overlays stay as they are); arg 1: C
// major and A minor in turn, so four overlays change each time.
void refreshAndRedraw(benchmark::State& state, double zoom)
{
    ChordPage page(zoom);
    const NoteFlags triads[] = {held({60, 64, 67}), held({57, 60, 64})};
    const bool alternate = state.range(0) != 0;
    int64_t refreshes = 0;
    const uint64_t rectsBefore = page.frame->getDrawnRectCount();
    for (auto _ : state)
    {
        page.controller->refreshNotesPage(triads[alternate ? refreshes & 1 : 0]);
        benchmark::DoNotOptimize(page.frame.render());
        ++refreshes;
    }
    state.counters["rects_per_refresh"] =
        static_cast<double>(page.frame->getDrawnRectCount() - rectsBefore) / static_cast<double>(refreshes);
    if (const char* path = std::getenv("TONQUIL_BENCH_PNG"))
        page.frame.writePng(std::string(path) + "-chord-page-zoom" + std::to_string(int(zoom)) + ".png");
}

void BM_RefreshTriadZoom1(benchmark::State& state)
{
    refreshAndRedraw(state, 1);
}
BENCHMARK(BM_RefreshTriadZoom1)->Arg(0)->Arg(1)->ArgName("alternate")->Unit(benchmark::kMicrosecond);

void BM_RefreshTriadZoom3(benchmark::State& state)
{
    refreshAndRedraw(state, 3);
}
BENCHMARK(BM_RefreshTriadZoom3)->Arg(0)->Arg(1)->ArgName("alternate")->Unit(benchmark::kMicrosecond);

// The refresh alone, without drawing: detection and the rows rebuilt.
void BM_RefreshTriadWithoutDrawing(benchmark::State& state)
{
    ChordPage page(1);
    const NoteFlags triad = held({60, 64, 67});
    for (auto _ : state)
        page.controller->refreshNotesPage(triad);
}
BENCHMARK(BM_RefreshTriadWithoutDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
