// The controller's message handler on the calling thread (the host's audio thread in a real
// host), also while the UI thread rebuilds the take list in a loop, and the take list's
// rebuild and redraw.

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "tests/support/controller_with_editor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

struct Rig : ControllerWithEditor
{
    Rig()
    : ControllerWithEditor(TONQUIL_RESOURCES_DIR)
    {
    }
    IPtr<IMessage> message(const char* id, const char* key, const std::vector<uint8_t>& payload)
    {
        return ControllerWithEditor::message(id, key, payload.data(), payload.size());
    }
};

const std::vector<TakeSummary> kFiveTakes = {
    {5000, 500, 5}, {4000, 400, 4}, {3000, 300, 3}, {2000, 200, 2}, {1000, 100, 1}};

void BM_NotifyNotesInfo(benchmark::State& state)
{
    Rig rig;
    auto message = rig.message(kMsgNotesInfo, kAttrNotesInfo, std::vector<uint8_t>(128, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.controller->notify(message));
    Ui::Tasks::runMainQueue();
}
BENCHMARK(BM_NotifyNotesInfo);

void BM_NotifyFiveRowSummary(benchmark::State& state)
{
    Rig rig;
    auto message = rig.message(kMsgSummaryUpdate, kAttrSummaryData, serializeSummaries(kFiveTakes));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.controller->notify(message));
    Ui::Tasks::runMainQueue();
}
BENCHMARK(BM_NotifyFiveRowSummary);

// The slowest of many calls while the UI thread takes everything that waits and rebuilds.
void BM_NotifySlowestWhileTheUiThreadWorks(benchmark::State& state)
{
    Rig rig;
    auto notes = rig.message(kMsgNotesInfo, kAttrNotesInfo, std::vector<uint8_t>(128, 1));
    auto rows = rig.message(kMsgSummaryUpdate, kAttrSummaryData, serializeSummaries(kFiveTakes));
    rig.controller->notify(rows);
    Ui::Tasks::runMainQueue();
    for (auto _ : state)
    {
        std::atomic<bool> stop{false};
        // The controller's UI work belongs to its UI thread alone: this one stands for it.
        std::thread ui([&] {
            while (!stop.load())
                Ui::Tasks::runMainQueue();
        });
        double slowest = 0;
        double total = 0;
        for (int i = 0; i < 100000; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            rig.controller->notify((i & 1) ? notes : rows);
            const double took =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, took);
            total += took;
        }
        stop = true;
        ui.join();
        state.counters["slowest_us"] = slowest;
        state.counters["mean_us"] = total / 100000;
    }
    Ui::Tasks::runMainQueue();
}
BENCHMARK(BM_NotifySlowestWhileTheUiThreadWorks)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RebuildAndRedrawTheTakeList(benchmark::State& state)
{
    Rig rig;
    rig.controller->notify(rig.message(kMsgSummaryUpdate, kAttrSummaryData, serializeSummaries(kFiveTakes)));
    Ui::Tasks::runMainQueue();
    rig.render();
    for (auto _ : state)
    {
        rig.controller->rebuildSummaryRows();
        rig.render();
    }
}
BENCHMARK(BM_RebuildAndRedrawTheTakeList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
