// The editor in a real X11 window under an Xvfb that the benchmark starts: the time of a
// whole frame, drawn and copied onto the window until the server has it, at zoom 1 and 3;
// and the processor time the editor takes while open and idle for ten seconds.

#include "controller/wrenfold_controller.h"
#include "tools/host/stored_zoom.h"
#include "tools/host/test_host_application.h"
#include "tests/support/x11/poll_loop.h"
#include "tests/support/x11/x_test_client.h"
#include "tests/support/x11/xvfb_server.h"
#include "tools/test-host/host_run_loop.h"
#include "tools/test-host/x11_editor_window.h"
#include "ui/uidesc/resourcefolder.h"
#include "ui/views/cframe.h"
#include "ui/vst3/vst3editor.h"
#include "ui/x11/x11platformframe.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

using namespace Steinberg;
using namespace Dravlin;

namespace {

Testing::XvfbServer& server()
{
    static Testing::XvfbServer xvfb(2560, 1600);
    return xvfb;
}

struct OpenWindow
{
    explicit OpenWindow(double zoom)
    {
        if (server().display().empty())
            return;
        ::setenv("DISPLAY", server().display().c_str(), 1);
        display = std::make_unique<Testing::XTestClient>(server().display());
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        controller = new WrenfoldController();
        controller->initialize(&host);
        Testing::setStoredZoom(*controller, zoom);
        window = std::make_unique<TestHost::X11EditorWindow>(*display, runLoop);
        opened = window->open(controller, 1);
        if (opened)
            loop.runFor(std::chrono::milliseconds(100));
    }
    ~OpenWindow()
    {
        window.reset();
        if (controller)
        {
            controller->terminate();
            controller->release();
        }
    }
    Ui::X11PlatformFrame* platform() const
    {
        // The editor lives in this process: its view is the toolkit's VST3Editor.
        auto* editor = window ? dynamic_cast<Ui::VST3Editor*>(window->plugView()) : nullptr;
        Ui::CFrame* frame = editor ? editor->getFrame() : nullptr;
        return frame ? dynamic_cast<Ui::X11PlatformFrame*>(frame->getPlatformFrame()) : nullptr;
    }
    Ui::CFrame* frame() const { return dynamic_cast<Ui::VST3Editor*>(window->plugView())->getFrame(); }

    Testing::TestHostApplication host;
    std::unique_ptr<Testing::XTestClient> display;
    Testing::PollLoop loop;
    TestHost::HostRunLoop runLoop{loop};
    WrenfoldController* controller = nullptr;
    std::unique_ptr<TestHost::X11EditorWindow> window;
    bool opened = false;
};

}  // namespace

namespace {

void fullFrame(benchmark::State& state, double zoom)
{
    OpenWindow open(zoom);
    Ui::X11PlatformFrame* platform = open.opened ? open.platform() : nullptr;
    if (!platform)
    {
        state.SkipWithError(server().display().empty() ? "no X server" : "the editor does not open");
        return;
    }
    open.controller->setParamNormalized(1, static_cast<double>(state.range(0)) / 2);
    platform->tick();
    platform->sync();
    const uint64_t framesBefore = platform->framesDrawn();
    for (auto _ : state)
    {
        open.frame()->invalid();
        // As the timer would: the server's report on the last frame, then this one.
        benchmark::DoNotOptimize(platform->tick());
        // Until the server has put the picture on the window.
        platform->sync();
    }
    state.counters["pixels"] = platform->pixelWidth() * platform->pixelHeight();
    // 1 when every iteration drew a whole frame.
    state.counters["frames_per_iteration"] =
        static_cast<double>(platform->framesDrawn() - framesBefore) / static_cast<double>(state.iterations());
}

void BM_X11FullFrameZoom1(benchmark::State& state)
{
    fullFrame(state, 1);
}
BENCHMARK(BM_X11FullFrameZoom1)
    ->DenseRange(0, 2)
    ->ArgName("page")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_X11FullFrameZoom3(benchmark::State& state)
{
    fullFrame(state, 3);
}
BENCHMARK(BM_X11FullFrameZoom3)
    ->DenseRange(0, 2)
    ->ArgName("page")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The host's loop runs as a host's would, waking for the editor's timer; the editor has
// nothing to draw. cpu_percent is the share of one core that this process used.
void BM_X11IdleEditorTenSeconds(benchmark::State& state)
{
    OpenWindow open(1);
    Ui::X11PlatformFrame* platform = open.opened ? open.platform() : nullptr;
    if (!platform)
    {
        state.SkipWithError(server().display().empty() ? "no X server" : "the editor does not open");
        return;
    }
    open.loop.runFor(std::chrono::milliseconds(500));
    double used = 0;
    uint64_t frames = 0;
    for (auto _ : state)
    {
        const uint64_t framesBefore = platform->framesDrawn();
        const double before = processorSeconds();
        open.loop.runFor(std::chrono::seconds(10));
        used = processorSeconds() - before;
        frames = platform->framesDrawn() - framesBefore;
    }
    state.counters["cpu_percent"] = used / 10 * 100;
    state.counters["frames_drawn"] = static_cast<double>(frames);
}
BENCHMARK(BM_X11IdleEditorTenSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
