#include "recording/take_store.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Dravlin::RecordedEvent;
using Dravlin::TakeStore;

// A take as a player makes it: mostly notes, with controller sweeps, pitch bends, pressure
// and now and then a system-exclusive message. With lateEvery > 0, every lateEvery-th event
// joined the take late, so the writer has to sort.
std::vector<RecordedEvent> playedTake(size_t count, size_t lateEvery)
{
    std::mt19937 random(7);
    std::vector<RecordedEvent> events;
    events.reserve(count);
    int64_t samplePos = 0;
    for (size_t i = 0; i < count; ++i)
    {
        samplePos += random() % 2000;
        const auto channel = static_cast<uint8_t>(random() % 16);
        const auto a = static_cast<uint8_t>(random() % 128);
        const auto b = static_cast<uint8_t>(random() % 128);
        RecordedEvent e;
        switch (random() % 16)
        {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5: e.bytes = {uint8_t(0x90 | channel), a, b}; break;
            case 6:
            case 7:
            case 8:
            case 9:
            case 10: e.bytes = {uint8_t(0x80 | channel), a, 0}; break;
            case 11:
            case 12: e.bytes = {uint8_t(0xB0 | channel), uint8_t(a % 8), b}; break;
            case 13: e.bytes = {uint8_t(0xE0 | channel), a, b}; break;
            case 14: e.bytes = {uint8_t(0xD0 | channel), a}; break;
            default: e.bytes = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}; break;
        }
        e.samplePos = (lateEvery != 0 && i % lateEvery == 0) ? samplePos / 2 : samplePos;
        e.tempo = 120.0;
        e.ppq = static_cast<double>(e.samplePos) / 24000.0;
        events.push_back(std::move(e));
    }
    return events;
}

void writeTake(benchmark::State& state, size_t lateEvery)
{
    const auto events = playedTake(200000, lateEvery);
    size_t fileSize = 0;
    for (auto _ : state)
    {
        auto file = TakeStore::writeMidiFile(events);
        fileSize = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events.size()));
    state.counters["file_bytes"] = static_cast<double>(fileSize);
}

void BM_WriteMidiFile_InOrder(benchmark::State& state)
{
    writeTake(state, 0);
}
void BM_WriteMidiFile_LateEvents(benchmark::State& state)
{
    writeTake(state, 100);
}

}  // namespace

BENCHMARK(BM_WriteMidiFile_InOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMidiFile_LateEvents)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
