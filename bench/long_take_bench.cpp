// Block times of the built plug-in, loaded and driven as a host drives it, while one take
// grows to two million events and then drops out of the store: 48 kHz, blocks of 512
// samples, 32 note events a block, transport rolling. Every process call is timed, and
// every heap allocation and free the audio thread makes during it is counted; the host's
// messages and output event list allocate nothing, so what is counted is the plug-in's.

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/fixed_event_list.h"
#include "tests/support/null_peer.h"
#include "tests/support/preallocated_host.h"
#include "tests/support/process_data_builder.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 512;
constexpr double kRate = 48000.0;
constexpr int kEventsPerBlock = 32;
constexpr int64 kTargetEvents = 2000000;
constexpr int kJumps = 5;  // takes begun after the long one: the last drops it
constexpr int kBlocksBetweenJumps = 200;

using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryFunc = IPluginFactory* (*)();

// The module through its exports, as a host opens it.
class LoadedModule
{
public:
    LoadedModule()
    {
        handle = ::dlopen(TONQUIL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error(::dlerror());
        auto entry = reinterpret_cast<ModuleEntryFunc>(::dlsym(handle, "ModuleEntry"));
        exitModule = reinterpret_cast<ModuleExitFunc>(::dlsym(handle, "ModuleExit"));
        getFactory = reinterpret_cast<GetFactoryFunc>(::dlsym(handle, "GetPluginFactory"));
        if (!entry || !exitModule || !getFactory || !entry(handle))
            throw std::runtime_error("not a VST 3 module");
    }
    ~LoadedModule()
    {
        exitModule();
        ::dlclose(handle);
    }

    void* handle = nullptr;
    ModuleExitFunc exitModule = nullptr;
    GetFactoryFunc getFactory = nullptr;
};

// Stands in for the controller: keeps the event count of the newest take from each
// "rec-summary-update" and how many takes the rows listed.
class SummaryPeer : public NullPeer
{
public:
    tresult PLUGIN_API notify(IMessage* message) override
    {
        const void* data = nullptr;
        uint32 size = 0;
        if (message && std::strcmp(message->getMessageID(), kMsgSummaryUpdate) == 0
            && message->getAttributes()->getBinary(kAttrSummaryData, data, size) == kResultOk)
        {
            rows = size / kSummaryRowSize;
            if (rows > 0)
            {
                size_t pos = 8;
                newestCount = readTakeInt64(static_cast<const uint8_t*>(data), size, pos);
            }
        }
        return kResultOk;
    }

    size_t rows = 0;
    int64 newestCount = 0;
};

// Bytes the allocator has handed out and not had back, over every arena.
size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

size_t residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

void fillBlock(ProcessDataBuilder& block, FixedEventList& output, int blockIndex)
{
    block.inputEvents().clear();
    output.clear();
    for (int i = 0; i < kEventsPerBlock; i += 2)
    {
        const int32 id = blockIndex * kEventsPerBlock + i;
        const auto pitch = static_cast<int16>(36 + (blockIndex + i / 2) % 48);
        const int32 offset = i * (kFrames / kEventsPerBlock);
        block.inputEvents().add(makeNoteOn(offset, pitch, 0.8f, 0, id));
        block.inputEvents().add(makeNoteOff(offset + kFrames / kEventsPerBlock / 2, pitch, 0.0f, 0, id));
    }
}

double percentile(std::vector<double> sorted, double fraction)
{
    std::sort(sorted.begin(), sorted.end());
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(fraction * sorted.size()));
    return sorted[at];
}

double worstOf(const std::vector<double>& us, size_t from, size_t to)
{
    return *std::max_element(us.begin() + static_cast<std::ptrdiff_t>(from),
                             us.begin() + static_cast<std::ptrdiff_t>(to));
}

// range(0): microseconds from the start of one block to the start of the next; 0 calls
// back to back, which leaves the plug-in's own threads the least time.
void BM_LongTakeBlocks(benchmark::State& state)
{
    const auto pace = std::chrono::microseconds(state.range(0));
    LoadedModule module;
    PreallocatedHostApplication host;
    SummaryPeer peer;

    IPtr<IPluginFactory> factory = owned(module.getFactory());
    IComponent* component = nullptr;
    if (!factory
        || factory->createInstance(kWrenfoldProcessorUID, IComponent::iid,
                                   reinterpret_cast<void**>(&component))
               != kResultOk)
    {
        state.SkipWithError("no processor from the factory");
        return;
    }
    component->initialize(&host);
    {
        FUnknownPtr<IConnectionPoint> point(component);
        FUnknownPtr<IAudioProcessor> processor(component);
        point->connect(&peer);
        ProcessSetup setup{kRealtime, kSample32, kFrames, kRate};
        processor->setupProcessing(setup);
        component->setActive(true);
        processor->setProcessing(true);

        ProcessDataBuilder block(kFrames);
        block.setSampleRate(kRate).setTempo(120.0).setPlaying(true).setNumSamples(kFrames);
        FixedEventList output;
        block.data().outputEvents = &output;

        const size_t growthBlocks =
            static_cast<size_t>((kTargetEvents + kEventsPerBlock - 1) / kEventsPerBlock);
        const size_t totalBlocks = growthBlocks + kJumps * kBlocksBetweenJumps;
        std::vector<double> us;
        std::vector<int64> takeSize;  // events in the newest take after each block
        us.reserve(totalBlocks);
        takeSize.reserve(totalBlocks);
        std::vector<size_t> jumpBlocks;

        const size_t heapBefore = heapInUse();
        const size_t residentBefore = residentBytes();
        size_t heapAtTarget = 0;
        size_t residentAtTarget = 0;
        int64 eventsAtTarget = 0;

        HeapCalls heap;
        auto run = [&](size_t index, int64 position) {
            fillBlock(block, output, static_cast<int>(index));
            block.setProjectTimeSamples(position);
            block.setProjectTimeMusic(static_cast<double>(position) / kRate * 2.0);
            const HeapCalls before = threadHeapCalls();
            const auto t0 = Clock::now();
            processor->process(block.data());
            const auto t1 = Clock::now();
            const HeapCalls after = threadHeapCalls();
            heap.allocations += after.allocations - before.allocations;
            heap.frees += after.frees - before.frees;
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            takeSize.push_back(peer.newestCount);
        };

        for (auto _ : state)
        {
            const auto begin = Clock::now();
            auto waitTurn = [&](size_t index) {
                if (pace.count() > 0)
                    while (Clock::now() < begin + pace * static_cast<int64>(index))
                    {
                    }
            };
            size_t index = 0;
            for (; peer.newestCount < kTargetEvents; ++index)
            {
                waitTurn(index);
                run(index, static_cast<int64>(index) * kFrames);
            }
            heapAtTarget = heapInUse();
            residentAtTarget = residentBytes();
            eventsAtTarget = peer.newestCount;
            for (int jump = 0; jump < kJumps; ++jump)
            {
                // Back to the project start: the first note on lies before the take's last event.
                for (int b = 0; b < kBlocksBetweenJumps; ++b, ++index)
                {
                    if (b == 0)
                        jumpBlocks.push_back(index);
                    waitTurn(index);
                    run(index, static_cast<int64>(b) * kFrames);
                }
            }
        }

        const size_t n = us.size();
        const size_t worstAt = static_cast<size_t>(std::max_element(us.begin(), us.end()) - us.begin());
        const size_t tenth = n / 10;
        const size_t dropAt = jumpBlocks.back();
        double worstOther = 0.0;
        for (size_t i = 0; i < n; ++i)
            if (i != dropAt)
                worstOther = std::max(worstOther, us[i]);

        // The plain copy of one block's stereo audio, timed the same way, for scale.
        std::vector<double> copyUs;
        copyUs.reserve(10000);
        for (int i = 0; i < 10000; ++i)
        {
            const auto t0 = Clock::now();
            for (int ch = 0; ch < 2; ++ch)
                std::memcpy(block.output32(ch), block.input32(ch), sizeof(float) * kFrames);
            benchmark::ClobberMemory();
            copyUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }

        const double median = percentile(us, 0.5);
        state.counters["blocks"] = static_cast<double>(n);
        state.counters["allocs_per_block"] = static_cast<double>(heap.allocations) / static_cast<double>(n);
        state.counters["frees_per_block"] = static_cast<double>(heap.frees) / static_cast<double>(n);
        state.counters["allocs"] = static_cast<double>(heap.allocations);
        state.counters["frees"] = static_cast<double>(heap.frees);
        state.counters["median_ns_per_event"] = median * 1000.0 / kEventsPerBlock;
        state.counters["copy_median_us"] = percentile(copyUs, 0.5);
        state.counters["median_us"] = median;
        state.counters["p999_us"] = percentile(us, 0.999);
        state.counters["worst_us"] = us[worstAt];
        state.counters["worst_block"] = static_cast<double>(worstAt);
        state.counters["worst_take_events"] = static_cast<double>(takeSize[worstAt]);
        state.counters["first_tenth_worst_us"] = worstOf(us, 0, tenth);
        state.counters["last_tenth_worst_us"] = worstOf(us, n - tenth, n);
        state.counters["drop_block_us"] = us[dropAt];
        state.counters["worst_other_us"] = worstOther;
        state.counters["takes_listed"] = static_cast<double>(peer.rows);
        state.counters["heap_bytes_per_event"] =
            static_cast<double>(heapAtTarget - heapBefore) / static_cast<double>(eventsAtTarget);
        state.counters["rss_bytes_per_event"] =
            static_cast<double>(residentAtTarget - residentBefore) / static_cast<double>(eventsAtTarget);

        component->setActive(false);
        point->disconnect(&peer);
    }
    component->terminate();
    component->release();
}
BENCHMARK(BM_LongTakeBlocks)->Arg(0)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
