#include "analysis/note_state.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Dravlin {
namespace {

// Each of the 4096 pitch-class sets once, in close position from middle C.
std::vector<NoteFlags> everySet()
{
    std::vector<NoteFlags> sets;
    for (uint32_t set = 0; set < 4096; ++set)
    {
        NoteFlags flags{};
        for (int pc = 0; pc < 12; ++pc)
            if ((set >> pc) & 1u)
                flags[static_cast<size_t>(60 + pc)] = 1;
        sets.push_back(flags);
    }
    return sets;
}

// One iteration is one call; the sets are cycled so that every one is measured.
void BM_DetectChord(benchmark::State& state)
{
    const std::vector<NoteFlags> sets = everySet();
    NoteState noteState;
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(noteState.detectChord(sets[next]));
        next = (next + 1) % sets.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DetectChord);

void BM_DetectScales(benchmark::State& state)
{
    const std::vector<NoteFlags> sets = everySet();
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(NoteState::detectScales(sets[next]));
        next = (next + 1) % sets.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DetectScales);

}  // namespace
}  // namespace Dravlin
