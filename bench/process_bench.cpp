// Cost of one 512-frame stereo block while playing, against a plain copy of the same
// buffers, with the allocations the audio thread makes per block and the cost per event;
// and how a reader serialising a long take on another thread disturbs it. The host's
// messages and output event list allocate nothing, so what is counted is the plug-in's.

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "processor/wrenfold_processor.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/fixed_event_list.h"
#include "tests/support/message_builder.h"
#include "tests/support/null_peer.h"
#include "tests/support/preallocated_host.h"
#include "tests/support/process_data_builder.h"
#include "tests/support/test_host_application.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

constexpr int kFrames = 512;
// The transport loops back after this many blocks, so takes stay bounded in a long run.
constexpr int kBlocksPerTake = 200;

struct Rig
{
    Rig()
    {
        processor = new WrenfoldProcessor();
        processor->initialize(&host);
        processor->connect(&peer);
        ProcessSetup setup{kRealtime, kSample32, kFrames, 48000.0};
        processor->setupProcessing(setup);
        processor->setActive(true);
        block.setSampleRate(48000.0).setTempo(120.0).setPlaying(true).setNumSamples(kFrames);
        block.data().outputEvents = &output;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kFrames; ++i)
                block.input32(ch)[i] = 0.001f * static_cast<float>(i);
    }
    ~Rig()
    {
        processor->setActive(false);
        processor->disconnect(&peer);
        processor->terminate();
        processor->release();
    }

    // 1 event in 4 a controller, the rest notes; `count` events in one block.
    void fillEvents(int count, bool mixed)
    {
        block.inputEvents().clear();
        output.clear();
        for (int i = 0; i < count; ++i)
        {
            const int32 offset = (i * kFrames) / std::max(count, 1);
            const auto pitch = static_cast<int16>(36 + (i / 2) % 48);
            if (mixed && i % 4 == 3)
                block.inputEvents().add(makeLegacyMidiCCOut(offset, 1, 0, static_cast<int8>(i & 0x7F)));
            else if (mixed && i % 8 == 5)
                block.inputEvents().add(makePolyPressure(offset, pitch, 0.5f));
            else if (i % 2 == 0)
                block.inputEvents().add(makeNoteOn(offset, pitch, 0.8f, 0, i));
            else
                block.inputEvents().add(makeNoteOff(offset, pitch, 0.0f, 0, i - 1));
        }
    }

    void processBlock(int blockIndex)
    {
        block.setProjectTimeSamples(static_cast<int64>(blockIndex % kBlocksPerTake) * kFrames);
        output.clear();
        processor->process(block.data());
    }

    void copyAudio()
    {
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(block.output32(ch), block.input32(ch), sizeof(float) * kFrames);
    }

    PreallocatedHostApplication host;
    NullPeer peer;
    WrenfoldProcessor* processor = nullptr;
    ProcessDataBuilder block{kFrames};
    FixedEventList output;
};

double nanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_CopyBaseline(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
    {
        rig.copyAudio();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBaseline);

// range(0) events a block, range(1) mixed kinds (controllers and pressure among the
// notes) or notes only. Every block changes the held notes, so each sends "notes-info" and
// "rec-summary-update": ns_per_event is the whole block, messages included, over its
// events. copy_ns is the plain copy of the block's audio, measured beside it.
void BM_ProcessPlaying(benchmark::State& state)
{
    const int events = static_cast<int>(state.range(0));
    Rig rig;
    rig.fillEvents(events, state.range(1) != 0);
    int blockIndex = 0;
    for (int b = 0; b < 2 * kBlocksPerTake; ++b)  // past the first take's first blocks
        rig.processBlock(blockIndex++);

    const HeapCalls before = threadHeapCalls();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // The event lists are re-used; process only reads the input list.
        rig.processBlock(blockIndex++);
        benchmark::ClobberMemory();
    }
    const double blockNs = nanosecondsSince(start) / static_cast<double>(state.iterations());
    const HeapCalls after = threadHeapCalls();

    constexpr int kCopies = 10000;
    const auto copyStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i)
    {
        rig.copyAudio();
        benchmark::ClobberMemory();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["events"] = events;
    state.counters["block_ns"] = blockNs;
    state.counters["ns_per_event"] = events > 0 ? blockNs / events : 0.0;
    state.counters["copy_ns"] = nanosecondsSince(copyStart) / kCopies;
    state.counters["allocs_per_block"] =
        static_cast<double>(after.allocations - before.allocations) / iterations;
    state.counters["frees_per_block"] = static_cast<double>(after.frees - before.frees) / iterations;
}
BENCHMARK(BM_ProcessPlaying)
    ->Args({0, 0})
    ->Args({16, 0})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({256, 0})
    ->Args({256, 1});

// Block times while another thread asks for a 200 000-event take again and again. Blocks
// are paced one every 100 us, about a hundred times the rate a host calls process at
// 48 kHz with 512 frames, rather than back to back: a host never calls faster than audio
// flows, and the reader must get its turns in between as it would in a real session.
void BM_ProcessWhileTakeIsSerialised(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Rig rig;
    // One long take in slot 0 (positions grow, so no new take begins).
    const int bigBlocks = 200000 / 256 + 1;
    rig.fillEvents(256, false);
    for (int b = 0; b < bigBlocks; ++b)
    {
        rig.block.setProjectTimeSamples(static_cast<int64>(b) * kFrames);
        rig.output.clear();
        rig.processor->process(rig.block.data());
    }
    int64 start = 0;
    {
        // The only take's start time, from the rows the processor reports.
        class Rows : public NullPeer
        {
        public:
            tresult PLUGIN_API notify(IMessage* m) override
            {
                const void* data = nullptr;
                uint32 size = 0;
                if (std::strcmp(m->getMessageID(), kMsgSummaryUpdate) == 0
                    && m->getAttributes()->getBinary(kAttrSummaryData, data, size) == kResultOk && size >= 8)
                    std::memcpy(&start, data, 8);
                return kResultOk;
            }
            int64 start = 0;
        } rows;
        rig.processor->disconnect(&rig.peer);
        rig.processor->connect(&rows);
        ProcessDataBuilder probe;
        probe.setHasContext(false);
        probe.inputParameterChanges().addPoint(kParamMainMode, 0, 0.0);
        rig.processor->process(probe.data());
        start = rows.start;
        rig.processor->disconnect(&rows);
        rig.processor->connect(&rig.peer);
    }

    rig.fillEvents(16, false);
    auto measure = [&](int blocks, int firstBlock) {
        std::vector<double> ns;
        ns.reserve(static_cast<size_t>(blocks));
        const auto begin = Clock::now();
        for (int b = 0; b < blocks; ++b)
        {
            while (Clock::now() < begin + std::chrono::microseconds(100) * b)
            {
            }
            rig.block.setProjectTimeSamples(static_cast<int64>(bigBlocks + firstBlock + b) * kFrames);
            rig.output.clear();
            const auto t0 = Clock::now();
            rig.processor->process(rig.block.data());
            ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
        }
        std::sort(ns.begin(), ns.end());
        return ns;
    };

    for (auto _ : state)
    {
        const auto quiet = measure(5000, 0);
        std::atomic<bool> done{false};
        std::atomic<int> serialised{0};
        std::thread reader([&] {
            TestHostApplication readerHost;
            while (!done.load())
            {
                MessageBuilder(readerHost, kMsgRecRequest)
                    .setInt(kAttrStartTime, start)
                    .sendTo(*rig.processor);
                serialised.fetch_add(1);
            }
        });
        while (serialised.load() == 0)
            std::this_thread::yield();
        const auto busy = measure(5000, 5000);
        done.store(true);
        reader.join();

        const double median = quiet[quiet.size() / 2];
        const double p999 = busy[busy.size() * 999 / 1000];
        state.counters["quiet_median_ns"] = median;
        // The undisturbed tail shows what the machine itself adds (timer ticks, page faults).
        state.counters["quiet_p999_ns"] = quiet[quiet.size() * 999 / 1000];
        state.counters["busy_over_quiet_p999"] = p999 / quiet[quiet.size() * 999 / 1000];
        state.counters["busy_p999_ns"] = p999;
        state.counters["busy_max_ns"] = busy.back();
        state.counters["p999_over_median"] = p999 / median;
        state.counters["serialisations"] = serialised.load();
    }
}
BENCHMARK(BM_ProcessWhileTakeIsSerialised)->Iterations(1)->Unit(benchmark::kMillisecond);

Take bigTake()
{
    Take take{1, 48000.0f, {}};
    take.events.reserve(200000);
    for (int i = 0; i < 200000; ++i)
        take.events.push_back(
            RecordedEvent{{0x90, static_cast<uint8_t>(i % 128), 100}, i * 10, 120.0, i / 96.0});
    return take;
}

void BM_SerializeTake(benchmark::State& state)
{
    const Take take = bigTake();
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto out = serializeTake(take);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeTake)->Unit(benchmark::kMillisecond);

void BM_DeserializeTake(benchmark::State& state)
{
    const auto payload = serializeTake(bigTake());
    for (auto _ : state)
    {
        Take take = deserializeTake(payload.data(), payload.size());
        benchmark::DoNotOptimize(take);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_DeserializeTake)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
