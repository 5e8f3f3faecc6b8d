// Its own test program: the allocation counter replaces the global allocation functions.
#include "analysis/note_state.h"
#include "tests/analysis/held_flags.h"
#include "tools/host/allocation_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dravlin {
namespace {

long allocationsDuring(NoteState& state, const NoteFlags& flags)
{
    ChordResult result;
    const long count = Testing::allocationsDuring([&] { result = state.detectChord(flags); });
    // Keeps the call from being dropped.
    EXPECT_GE(result.type, 0);
    return count;
}

// Notes of the set, repeated upward octave by octave until count notes are held.
std::vector<int> voicing(uint32_t set, size_t count, int start)
{
    std::vector<int> notes;
    for (int note = start; note < kNoteCount && notes.size() < count; ++note)
        if ((set >> (note % 12)) & 1u)
            notes.push_back(note);
    return notes;
}

TEST(ChordDetectionAllocation, CounterSeesAllocations)
{
    EXPECT_EQ(Testing::allocationsDuring([] { ::operator delete(::operator new(16)); }), 1);

    // More than 16 notes outgrow the reserved list, and the counter must see that.
    NoteState state;
    EXPECT_GT(allocationsDuring(state, heldFlags(voicing(0xFFF, 17, 0))), 0);
}

TEST(ChordDetectionAllocation, NoneWithUpToSixteenNotes)
{
    std::vector<NoteFlags> inputs;
    for (uint32_t set = 0; set < 4096; ++set)
    {
        for (size_t count : {size_t{1}, size_t{3}, size_t{12}, size_t{16}})
        {
            inputs.push_back(heldFlags(voicing(set, count, 0)));
            inputs.push_back(heldFlags(voicing(set, count, 50)));
        }
    }

    NoteState state;
    long total = 0;
    for (const NoteFlags& flags : inputs)
        total += allocationsDuring(state, flags);
    EXPECT_EQ(total, 0);
}

TEST(ChordDetectionAllocation, NoneForTheObjectsOwnNotes)
{
    NoteState state;
    for (int note : voicing(0xFFF, 16, 30))
        state.setNote(static_cast<uint8_t>(note), 100);
    ChordResult result;
    EXPECT_EQ(Testing::allocationsDuring([&] { result = state.currentChord(); }), 0);
    EXPECT_EQ(result.type, 0);
}

}  // namespace
}  // namespace Dravlin
