// The editor in a real Win32 window, run under wine on an X server (tonquil-with-xvfb) or on
// Windows: the time of a whole frame, drawn into the window's image and copied onto the window
// in its WM_PAINT, at zoom 1 and 3; and the processor time the editor takes while open and
// idle for ten seconds, its window's timer running, with the frames it drew meanwhile, beside
// what a bare window with the same timer costs.

#include "controller/wrenfold_controller.h"
#include "tools/host/test_host_application.h"
#include "tools/test-host/win32_editor_window.h"
#include "ui/uidesc/resourcefolder.h"
#include "ui/views/cframe.h"
#include "ui/vst3/vst3editor.h"
#include "ui/win32/win32platformframe.h"

#include "base/source/fstreamer.h"
#include "public.sdk/source/common/memorystream.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <memory>

using namespace Steinberg;
using namespace Dravlin;

namespace {

// The thread's messages, as a host's loop runs them, for that long.
void runMessagesFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

struct OpenWindow
{
    explicit OpenWindow(double zoom)
    {
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        controller = new WrenfoldController();
        controller->initialize(&host);
        MemoryStream stream;
        IBStreamer writer(&stream, kLittleEndian);
        writer.writeInt32(1);
        writer.writeDouble(zoom);
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        controller->setState(&stream);
        opened = window.open(controller, 1);
        if (opened)
            runMessagesFor(std::chrono::milliseconds(200));
    }
    ~OpenWindow()
    {
        window.close();
        controller->terminate();
        controller->release();
    }
    Ui::CFrame* frame() const
    {
        // The editor lives in this process: its view is the toolkit's VST3Editor.
        auto* editor = dynamic_cast<Ui::VST3Editor*>(window.plugView());
        return editor ? editor->getFrame() : nullptr;
    }
    Ui::Win32PlatformFrame* platform() const
    {
        Ui::CFrame* f = opened ? frame() : nullptr;
        return f ? dynamic_cast<Ui::Win32PlatformFrame*>(f->getPlatformFrame()) : nullptr;
    }

    Testing::TestHostApplication host;
    WrenfoldController* controller = nullptr;
    TestHost::Win32EditorWindow window;
    bool opened = false;
};

void fullFrame(benchmark::State& state, double zoom)
{
    OpenWindow open(zoom);
    Ui::Win32PlatformFrame* platform = open.platform();
    if (!platform)
    {
        state.SkipWithError(("the editor does not open: " + open.window.problem()).c_str());
        return;
    }
    open.controller->setParamNormalized(1, static_cast<double>(state.range(0)) / 2);
    platform->tick();
    GdiFlush();
    const uint64_t framesBefore = platform->framesDrawn();
    for (auto _ : state)
    {
        open.frame()->invalid();
        // As the timer does: the queue, the frame into the image, then WM_PAINT's copy.
        benchmark::DoNotOptimize(platform->tick());
        GdiFlush();
    }
    state.counters["pixels"] = platform->pixelWidth() * platform->pixelHeight();
    // 1 when every iteration drew a whole frame.
    state.counters["frames_per_iteration"] =
        static_cast<double>(platform->framesDrawn() - framesBefore) / static_cast<double>(state.iterations());
}

void BM_Win32FullFrameZoom1(benchmark::State& state)
{
    fullFrame(state, 1);
}
BENCHMARK(BM_Win32FullFrameZoom1)
    ->DenseRange(0, 2)
    ->ArgName("page")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Win32FullFrameZoom3(benchmark::State& state)
{
    fullFrame(state, 3);
}
BENCHMARK(BM_Win32FullFrameZoom3)
    ->DenseRange(0, 2)
    ->ArgName("page")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double processorSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime)
               / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// The host's loop runs as a host's would, woken by the editor's timer; the editor has nothing
// to draw. cpu_percent is the share of one core that this process used.
void BM_Win32IdleEditorTenSeconds(benchmark::State& state)
{
    OpenWindow open(1);
    Ui::Win32PlatformFrame* platform = open.platform();
    if (!platform)
    {
        state.SkipWithError(("the editor does not open: " + open.window.problem()).c_str());
        return;
    }
    runMessagesFor(std::chrono::milliseconds(500));
    double used = 0;
    uint64_t frames = 0;
    for (auto _ : state)
    {
        const uint64_t framesBefore = platform->framesDrawn();
        const double before = processorSeconds();
        runMessagesFor(std::chrono::seconds(10));
        used = processorSeconds() - before;
        frames = platform->framesDrawn() - framesBefore;
    }
    state.counters["cpu_percent"] = used / 10 * 100;
    state.counters["frames_drawn"] = static_cast<double>(frames);
}
BENCHMARK(BM_Win32IdleEditorTenSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// What the same loop costs with a bare window of the same size and a 16 ms timer that does
// nothing: the share the system's timer and message delivery take by themselves.
void BM_Win32BareTimerWindowTenSeconds(benchmark::State& state)
{
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = L"TonquilBenchBareWindow";
    RegisterClassExW(&description);
    HWND window = CreateWindowExW(0, description.lpszClassName, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  640, 478, nullptr, nullptr, description.hInstance, nullptr);
    if (!window || !SetTimer(window, 1, Ui::Win32PlatformFrame::kTimerMilliseconds, nullptr))
    {
        state.SkipWithError("no window or timer");
        return;
    }
    runMessagesFor(std::chrono::milliseconds(500));
    double used = 0;
    for (auto _ : state)
    {
        const double before = processorSeconds();
        runMessagesFor(std::chrono::seconds(10));
        used = processorSeconds() - before;
    }
    state.counters["cpu_percent"] = used / 10 * 100;
    DestroyWindow(window);
}
BENCHMARK(BM_Win32BareTimerWindowTenSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
