// The editor drawn offscreen in process: a whole frame at zoom 1 and at zoom 3 with content
// scale 2, the redraw after one label changed, and opening the editor from its description.

#include "controller/wrenfold_controller.h"
#include "editor/wrenfold_editor.h"
#include "tools/host/test_host_application.h"
#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/uidesc/resourcefolder.h"
#include "ui/views/cframe.h"
#include "ui/views/ctextlabel.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace Steinberg;

namespace {

struct OpenEditor
{
    explicit OpenEditor(double zoomFactor = 1, float contentScale = 1)
    {
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        controller = new Dravlin::WrenfoldController();
        controller->initialize(&host);
        editor = dynamic_cast<WrenfoldEditor*>(controller->createView("editor"));
        editor->setZoom(zoomFactor);
        editor->setContentScaleFactor(contentScale);
        window.structSize = sizeof(window);
        opened = editor->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE) == kResultOk;
    }
    ~OpenEditor()
    {
        if (opened)
            editor->removed();
        editor->release();
        controller->terminate();
        controller->release();
    }
    Ui::OffscreenPlatformFrame& platform() const
    {
        return *static_cast<Ui::OffscreenPlatformFrame*>(editor->getFrame()->getPlatformFrame());
    }
    void showPage(double value) { controller->setParamNormalized(1, value); }

    Dravlin::Testing::TestHostApplication host;
    Dravlin::WrenfoldController* controller = nullptr;
    WrenfoldEditor* editor = nullptr;
    UiOffscreenWindow window{};
    bool opened = false;
};

// The first label of the tree under view, depth first.
Ui::CTextLabel* firstLabel(Ui::CView* view)
{
    if (auto* label = dynamic_cast<Ui::CTextLabel*>(view))
        return label;
    if (auto* container = dynamic_cast<Ui::CViewContainer*>(view))
    {
        for (uint32_t i = 0; i < container->getNbViews(); ++i)
        {
            if (Ui::CTextLabel* label = firstLabel(container->getView(i)))
                return label;
        }
    }
    return nullptr;
}

void fullFrame(benchmark::State& state, double zoom, float scale)
{
    OpenEditor open(zoom, scale);
    if (!open.opened)
    {
        state.SkipWithError("the editor does not open");
        return;
    }
    open.showPage(static_cast<double>(state.range(0)) / 2);
    open.platform().render();
    for (auto _ : state)
    {
        open.editor->getFrame()->invalid();
        benchmark::DoNotOptimize(open.platform().render());
    }
    state.counters["pixels"] = open.platform().pixelWidth() * open.platform().pixelHeight();
}

void BM_FullFrameZoom1(benchmark::State& state)
{
    fullFrame(state, 1, 1);
}
BENCHMARK(BM_FullFrameZoom1)->DenseRange(0, 2)->ArgName("page")->Unit(benchmark::kMillisecond);

void BM_FullFrameZoom3Scale2(benchmark::State& state)
{
    fullFrame(state, 3, 2);
}
BENCHMARK(BM_FullFrameZoom3Scale2)->DenseRange(0, 2)->ArgName("page")->Unit(benchmark::kMillisecond);

void BM_OneLabelChanged(benchmark::State& state)
{
    OpenEditor open;
    open.showPage(0);
    open.platform().render();
    Ui::CTextLabel* label = firstLabel(open.editor->getFrame());
    if (!label)
    {
        state.SkipWithError("no label");
        return;
    }
    const uint64_t before = open.editor->getFrame()->getDrawnRectCount();
    int64_t frames = 0;
    for (auto _ : state)
    {
        label->setText((frames++ & 1) ? "TONQUIL" : "TONQUIL!");
        benchmark::DoNotOptimize(open.platform().render());
    }
    state.counters["rects_per_frame"] =
        static_cast<double>(open.editor->getFrame()->getDrawnRectCount() - before)
        / static_cast<double>(frames);
    state.counters["label_area_share"] =
        label->getWidth() * label->getHeight()
        / (open.editor->getFrame()->getWidth() * open.editor->getFrame()->getHeight());
}
BENCHMARK(BM_OneLabelChanged)->Unit(benchmark::kMicrosecond);

void BM_OpenEditor(benchmark::State& state)
{
    for (auto _ : state)
    {
        OpenEditor open;
        open.platform().render();
        benchmark::DoNotOptimize(open.opened);
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
