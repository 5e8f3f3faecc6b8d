/*
 * Feeds the processor hand-built blocks and checks the three things that come out: forwarded
 * events and audio, messages to the connected peer, and recorded takes. A test fills the block,
 * calls process(), then reads the output lists, the peer's messages or the takes, which come
 * newest first. Takes, held-note flags, the channel remembered for a note id, bypass and the last
 * transport values outlive a block, and many tests use a first block only to set up that state for
 * a second.
 */
#include "tests/processor/processor_fixture.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include "platform/clock.h"
#include "processor/note_channel_table.h"

#include <cmath>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Keeps only the bytes, so that a test of what was recorded does not also depend on positions and
// tempo.
std::vector<Bytes> bytesOf(const Take& take)
{
    std::vector<Bytes> out;
    for (const auto& e : take.events)
        out.push_back(e.bytes);
    return out;
}

// A take opens with seven events of its own before the first recorded one. Putting them in front
// here lets a test list only what its input should add.
std::vector<Bytes> startOfTakeAnd(std::vector<Bytes> rest)
{
    std::vector<Bytes> all = startOfTakeBytes();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

class ProcessBlock : public ProcessorFixture
{
protected:
    // One flag per pitch, from the latest notes message. The result is empty if no such message
    // came, so a test that indexes it needs a block that sent one.
    Bytes lastNotesInfo()
    {
        auto message = peer.last(kMsgNotesInfo);
        return message ? message->binaries.at(kAttrNotesInfo) : Bytes{};
    }
};

TEST_F(ProcessBlock, FirstNoteOnWhilePlayingStartsATake)
{
    block.setPlaying(true).setProjectTimeSamples(1000).setProjectTimeMusic(4.0);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 3, 7));
    block.inputEvents().add(makeNoteOn(24000, 62, 0.5f, 3, 8));
    EXPECT_EQ(process(), kResultOk);

    ASSERT_EQ(peer.count(kMsgNotesInfo), 1u);
    // The message carries the state after the whole block: both notes are flagged in a single
    // message, not one message per note.
    Bytes held(128, 0);
    held[60] = held[62] = 1;
    EXPECT_EQ(lastNotesInfo(), held);
    ASSERT_EQ(peer.count(kMsgSummaryUpdate), 1u);
    const auto rows = lastSummaries();
    ASSERT_EQ(rows.size(), 1u);
    // Seven opening events and the two notes.
    EXPECT_EQ(rows[0].eventCount, 9);

    const auto take = requestTake(rows[0].startTime);
    ASSERT_TRUE(take);
    EXPECT_EQ(take->sampleRate, static_cast<float>(kRate));
    EXPECT_EQ(bytesOf(*take), startOfTakeAnd({{0x93, 60, 127}, {0x93, 62, 64}}));
    // The opening events sit at zero whatever the project position, but already carry the current
    // tempo.
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(take->events[i].samplePos, 0);
        EXPECT_EQ(take->events[i].ppq, 0.0);
        EXPECT_EQ(take->events[i].tempo, 120.0);
    }
    EXPECT_EQ(take->events[7].samplePos, 1000);
    EXPECT_EQ(take->events[7].ppq, 4.0);
    // Project position plus the event's offset: 1000 + 24000. Those 24000 samples are half a
    // second at 48000 Hz, one quarter at tempo 120, hence 5.0 below.
    EXPECT_EQ(take->events[8].samplePos, 25000);
    EXPECT_EQ(take->events[8].ppq, 5.0);
    EXPECT_EQ(take->events[8].tempo, 120.0);

    // Every input event reaches the output.
    EXPECT_EQ(block.outputEvents().events().size(), 2u);
}

TEST_F(ProcessBlock, NoteOnWhileStoppedIsHeldButNotRecorded)
{
    block.setPlaying(false);
    block.inputEvents().add(makeNoteOn(0, 64, 0.8f, 2, 1));
    process();
    EXPECT_EQ(peer.count(kMsgNotesInfo), 1u);
    EXPECT_EQ(peer.count(kMsgSummaryUpdate), 0u);
    EXPECT_EQ(lastNotesInfo()[64], 1);
    EXPECT_TRUE(takes().empty());

    // The channel was remembered: the note off, recorded once playing, is on channel 2.
    block.nextBlock().setPlaying(true);
    // The event says channel 9, but the channel stored for note id 1 wins. With no take yet, even
    // a note off opens one.
    block.inputEvents().add(makeNoteOff(0, 64, 0.0f, 9, 1));
    process();
    const auto all = takes();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(bytesOf(all[0]).back(), (Bytes{0x82, 64, 0}));
    EXPECT_EQ(lastNotesInfo()[64], 0);
}

TEST_F(ProcessBlock, RecordingAcrossRecordingFlagAndStops)
{
    block.setRecording(true);  // recording without playing counts as playing
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    block.nextBlock().setPlaying(false).setRecording(false);
    block.inputEvents().add(makeNoteOn(0, 61, 1.0f));  // stopped: not recorded
    process();
    // Stopping does not end a take; only going back in time does. 10000 lies after the last
    // recorded event, so the note is appended.
    block.nextBlock().setPlaying(true).setProjectTimeSamples(10000);
    block.inputEvents().add(makeNoteOn(0, 62, 1.0f));  // later position: same take
    process();
    const auto all = takes();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(bytesOf(all[0]), startOfTakeAnd({{0x90, 60, 127}, {0x90, 62, 127}}));
}

// One event after a note on at sample 1000: which events begin a new take.
TEST_F(ProcessBlock, TakeRule)
{
    static const uint8 kSysex[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    struct Case
    {
        const char* name;
        Event event;
        int64 position;
        bool mapping;
        size_t takes;
    };
    // Only a note on or a mapping point starts a new take, and only from a strictly earlier
    // position. The mapping cases carry an empty Event because their input is a parameter point.
    const Case cases[] = {
        {"earlier note on", makeNoteOn(0, 62, 1.0f), 500, false, 2},
        {"equal note on", makeNoteOn(0, 62, 1.0f), 1000, false, 1},
        {"later note on", makeNoteOn(0, 62, 1.0f), 1500, false, 1},
        {"earlier note off", makeNoteOff(0, 60, 0.0f), 500, false, 1},
        {"earlier pressure", makePolyPressure(0, 60, 0.5f), 500, false, 1},
        {"earlier legacy cc", makeLegacyMidiCCOut(0, 7, 0, 100), 500, false, 1},
        {"earlier note expression", makeNoteExpressionValue(0, 0, -1, 0.5), 500, false, 1},
        {"earlier data", makeData(0, kSysex, sizeof kSysex), 500, false, 1},
        {"earlier mapping point", Event{}, 500, true, 2},
        {"equal mapping point", Event{}, 1000, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh processor for each case, since takes left by the previous one would spoil the
        // counts.
        TearDown();
        SetUp();
        block.nextBlock();
        peer.clear();
        block.setPlaying(true).setProjectTimeSamples(1000);
        block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
        process();
        block.nextBlock().setProjectTimeSamples(c.position);
        if (c.mapping)
            block.inputParameterChanges().addPoint(kParamMidiMapBase + 7, 0, 0.5);
        else
            block.inputEvents().add(c.event);
        process();

        const auto all = takes();
        ASSERT_EQ(all.size(), c.takes);
        // The newest take is first: either a new one with 7 + 1 events, or the same one with 7 +
        // 2.
        EXPECT_EQ(all[0].events.size(), c.takes == 2 ? 8u : 9u);
        EXPECT_EQ(all[0].events.back().samplePos, c.position);
    }
}

// A block's mapping points are recorded before its events and lane by lane, so within one
// block an event may come after a later one; that is not the host going back, and a played
// take with a moving controller must stay one take.
TEST_F(ProcessBlock, OneBlockNeverStartsATakeAgainstItsOwnEvents)
{
    // Recorded positions are 10300, 10100 and 10050, in that order. Comparing each with the one
    // before it would split this block into three takes.
    block.setPlaying(true).setProjectTimeSamples(10000);
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 1, 300, 0.5);  // modulation
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 7, 100, 0.5);  // volume, earlier
    block.inputEvents().add(makeNoteOn(50, 60, 1.0f));
    process();
    block.nextBlock().setProjectTimeSamples(10512);
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 1, 400, 0.6);
    // At 10522 this note lies before the block's own controller point at 10912, but after what the
    // first block recorded.
    block.inputEvents().add(makeNoteOn(10, 62, 1.0f));
    process();
    ASSERT_EQ(takes().size(), 1u) << "four items out of order within their blocks, one take";
    // Three items from the first block and two from the second.
    EXPECT_EQ(takes()[0].events.size(), 7u + 5u);

    // The host goes back: the first note on of the block starts the next take, and the rest
    // of the block joins it, also what lies before it.
    block.nextBlock().setProjectTimeSamples(10000);
    block.inputEvents().add(makeNoteOff(0, 60, 0.0f));  // joins the take that sounded it
    block.inputEvents().add(makeNoteOn(20, 64, 1.0f));
    block.inputEvents().add(makeNoteOn(5, 65, 1.0f));
    process();
    const auto all = takes();
    ASSERT_EQ(all.size(), 2u);
    // The note at 10020 starts the take and the one at 10005 follows it: events stay in the order
    // they were recorded and are not sorted by position.
    EXPECT_EQ(bytesOf(all[0]), startOfTakeAnd({{0x90, 64, 127}, {0x90, 65, 127}}));
    EXPECT_EQ(bytesOf(all[1]).back(), (Bytes{0x80, 60, 0}));
}

TEST_F(ProcessBlock, SixthTakeDropsTheOldest)
{
    block.setPlaying(true);
    for (int take = 0; take < 6; ++take)
    {
        // Takes are found by their start time in milliseconds: give each its own.
        const int64_t now = Platform::currentTimeMillis();
        while (Platform::currentTimeMillis() == now)
            std::this_thread::yield();
        // Each take starts earlier than the previous take's last event.
        block.nextBlock().setProjectTimeSamples(100000 - take * 1000);
        // Take 1 begins at 99000, before take 0's last event at 100100, so the processor sees the
        // host going back. The second note, 100 samples on, stays in the same take.
        block.inputEvents().add(makeNoteOn(0, static_cast<int16>(60 + take), 1.0f));
        block.inputEvents().add(makeNoteOn(100, static_cast<int16>(60 + take), 1.0f));
        process();
    }
    const auto all = takes();
    ASSERT_EQ(all.size(), 5u);
    for (size_t slot = 0; slot < all.size(); ++slot)
    {
        ASSERT_EQ(all[slot].events.size(), 9u);
        // Index 7 is the first event after the opening seven. Slot 0 holds pitch 65 and slot 4
        // pitch 61; pitch 60, from the first take, is no longer there.
        EXPECT_EQ(all[slot].events[7].bytes[1], 65 - slot) << "newest first, the first take gone";
    }
}

// Channel 17 becomes 1, 35 becomes 3 and -1 becomes 15; pitch 200 becomes 72. Status bytes such as
// 0x9F have only four bits for the channel.
TEST_F(ProcessBlock, ChannelsAreReducedToFourBits)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 17, 1));
    block.inputEvents().add(makePolyPressure(1, 60, 0.5f, 35));
    block.inputEvents().add(makeNoteOff(2, 60, 0.0f, 17, 1));
    block.inputEvents().add(makeNoteOn(3, 200, 1.0f, -1, 2));  // pitch's low seven bits too
    process();
    EXPECT_EQ(bytesOf(takes().at(0)),
              startOfTakeAnd({{0x91, 60, 127}, {0xA3, 60, 64}, {0x81, 60, 0}, {0x9F, 200 & 0x7F, 127}}));
}

// 0.005 * 127 is 0.635. The recorded byte rounds up to 1, because a note on with velocity 0 means
// a note off in MIDI, while the held flag does not follow that rounding and stays clear.
TEST_F(ProcessBlock, TinyVelocityClearsTheFlagButRecordsOne)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 0.005f));
    process();
    EXPECT_EQ(lastNotesInfo(), Bytes(128, 0));
    EXPECT_EQ(bytesOf(takes().at(0)).back(), (Bytes{0x90, 60, 1}));
}

TEST_F(ProcessBlock, OutOfRangeVelocitiesAreSafe)
{
    // The flags carry over from one velocity to the next, so NaN, coming last, must clear the flag
    // that 1e30 set.
    for (float velocity : {-1.0f, 3.0f, 1e30f, std::nanf("")})
    {
        block.nextBlock();
        block.inputEvents().add(makeNoteOn(0, 60, velocity));
        process();
        EXPECT_EQ(lastNotesInfo()[60], velocity > 0.0f ? 1 : 0) << velocity;
    }
}

TEST_F(ProcessBlock, BypassPassesEventsAndRecordsOnlyMappingPoints)
{
    block.setPlaying(true);
    block.inputParameterChanges().addPoint(kParamBypass, 0, 1.0);  // decides for this block
    // Channel 2, controller 74, by the 150 ids of each channel.
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 150 * 2 + 74, 10, 64.0 / 127.0);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 0, 5));
    block.inputEvents().add(makeNoteOff(20, 60, 0.0f, 0, 5));
    block.inputEvents().add(makePolyPressure(30, 60, 0.5f));
    process();

    // Bypass stops recording and notes messages but not forwarding: all three events still reach
    // the output.
    EXPECT_EQ(block.outputEvents().events().size(), 3u);
    EXPECT_EQ(peer.count(kMsgNotesInfo), 0u);
    EXPECT_EQ(peer.count(kMsgSummaryUpdate), 0u);
    const auto all = takes();
    ASSERT_EQ(all.size(), 1u);
    // The take holds the controller point alone, so a mapping point can open a take even while
    // bypassed.
    EXPECT_EQ(bytesOf(all[0]), startOfTakeAnd({{0xB2, 0x4A, 0x40}}));

    // Main Mode to the events page still reports the takes while bypassed.
    peer.clear();
    block.nextBlock();
    block.inputParameterChanges().addPoint(kParamMainMode, 0, 0.0);
    process();
    EXPECT_EQ(peer.count(kMsgSummaryUpdate), 1u);

    // Other pages do not.
    peer.clear();
    block.nextBlock();
    block.inputParameterChanges().addPoint(kParamMainMode, 0, 0.5);
    process();
    EXPECT_EQ(peer.count(kMsgSummaryUpdate), 0u);
}

TEST_F(ProcessBlock, LastBypassPointOfTheBlockDecides)
{
    block.setPlaying(true);
    // The value 1.0 would bypass and 0.2 counts as off. The note at sample 0 follows the block's
    // last value, not the one in force at its own offset, so it is handled as usual.
    block.inputParameterChanges().queue(kParamBypass).add(0, 1.0).add(100, 0.2);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    EXPECT_EQ(peer.count(kMsgNotesInfo), 1u);
}

TEST_F(ProcessBlock, NoteOffWhileBypassedKeepsTheNotesChannel)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 4, 11));
    process();
    block.nextBlock();
    block.inputParameterChanges().addPoint(kParamBypass, 0, 1.0);
    // While bypassed this note off is not recorded, and it must not remove the channel stored for
    // id 11 either.
    block.inputEvents().add(makeNoteOff(0, 60, 0.0f, 4, 11));
    process();
    block.nextBlock();
    block.inputParameterChanges().addPoint(kParamBypass, 0, 0.0);
    block.inputEvents().add(makeNoteExpressionValue(0, kVolumeTypeID, 11, 0.5));
    process();
    // Channel 4 can only come from that stored entry, since a note expression names a note id and
    // no channel.
    EXPECT_EQ(bytesOf(takes().at(0)).back(), (Bytes{0xB4, 7, 0x40}));
}

TEST_F(ProcessBlock, NoteExpressionAfterTheNoteOffIsNotRecorded)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 2, 3));
    block.inputEvents().add(makeNoteExpressionValue(1, kTuningTypeID, 3, 0.6));
    block.inputEvents().add(makeNoteOff(2, 60, 0.0f, 2, 3));
    // The note off has removed the entry for id 3. Without a channel the expression is dropped,
    // unlike a note off, which falls back to channel 0.
    block.inputEvents().add(makeNoteExpressionValue(3, kVolumeTypeID, 3, 0.5));
    process();
    EXPECT_EQ(bytesOf(takes().at(0)), startOfTakeAnd({{0x92, 60, 127}, {0xE2, 0x7F, 0x5F}, {0x82, 60, 0}}));
}

// Both notes use id -1, so the second note on replaces channel 5 with 6. The first note off then
// goes out on 6 and removes the entry, which leaves the second on channel 0.
TEST_F(ProcessBlock, SharedNoteIdsShareOneChannelEntry)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 5, -1));
    block.inputEvents().add(makeNoteOn(1, 64, 1.0f, 6, -1));
    block.inputEvents().add(makeNoteOff(2, 60, 0.0f, 5, -1));
    block.inputEvents().add(makeNoteOff(3, 64, 0.0f, 6, -1));  // entry gone: channel 0
    process();
    EXPECT_EQ(bytesOf(takes().at(0)),
              startOfTakeAnd({{0x95, 60, 127}, {0x96, 64, 127}, {0x86, 60, 0}, {0x80, 64, 0}}));
}

// Every pitch of every channel may sound at once; one note more, and the note that began
// longest ago gives way: its note off comes out on channel 0 and its note expressions are
// no longer recorded, as for a note never heard of.
TEST_F(ProcessBlock, NotesBeyondTheTableMakeTheOldestGiveWay)
{
    block.setPlaying(true);
    // The bound is inclusive, giving one note more than the table holds, so id 0 is pushed out.
    for (int32 id = 0; id <= static_cast<int32>(NoteChannelTable::kCapacity); ++id)
        block.inputEvents().add(makeNoteOn(0, 60, 1.0f, 5, id));
    process();
    block.nextBlock();
    // Channel 9 differs from the notes' channel 5 and from the fallback 0, so it would show up if
    // the event's own channel were used.
    block.inputEvents().add(makeNoteOff(0, 60, 0.0f, 9, 0));
    block.inputEvents().add(makeNoteExpressionValue(1, kVolumeTypeID, 0, 0.5));
    block.inputEvents().add(makeNoteOff(2, 61, 0.0f, 9, 1));
    block.inputEvents().add(makeNoteExpressionValue(3, kVolumeTypeID, 2, 0.5));
    process();
    const auto recorded = bytesOf(takes().at(0));
    // One more note on than the capacity, then three of the four events below: the expression for
    // id 0 is the one left out.
    ASSERT_EQ(recorded.size(), startOfTakeBytes().size() + NoteChannelTable::kCapacity + 1 + 3);
    EXPECT_EQ(std::vector<Bytes>(recorded.end() - 3, recorded.end()),
              (std::vector<Bytes>{{0x80, 60, 0}, {0x85, 61, 0}, {0xB5, 7, 0x40}}));
}

TEST_F(ProcessBlock, BlockWithoutEventListsStillHandlesParametersAndAudio)
{
    for (bool hasInput : {false, true})
    {
        TearDown();
        SetUp();
        block.nextBlock();
        peer.clear();
        // One of the two event lists is missing in each round. Either way the note is neither
        // forwarded nor recorded, and no notes message goes out.
        block.setPlaying(true).setHasInputEvents(hasInput).setHasOutputEvents(!hasInput);
        block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
        block.inputParameterChanges().addPoint(kParamMidiMapBase + 128, 0, 1.0);
        block.input32(0)[0] = 0.25f;
        process();
        EXPECT_EQ(peer.count(kMsgNotesInfo), 0u);
        EXPECT_EQ(peer.count(kMsgSummaryUpdate), 0u);
        EXPECT_TRUE(block.outputEvents().events().empty());
        EXPECT_EQ(block.output32(0)[0], 0.25f);
        // The bend point alone opens the take: offset 128 at 1.0 is bend 16383, both data bytes
        // 0x7F.
        EXPECT_EQ(bytesOf(takes().at(0)), startOfTakeAnd({{0xE0, 0x7F, 0x7F}}));
    }
}

TEST_F(ProcessBlock, RefusedEventsAreNeitherForwardedNorUsed)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f)).add(makeNoteOn(1, 61, 1.0f));
    // Reading the first event fails. It must leave no trace in the output, the held flags or the
    // take, and the event after it must still be handled.
    block.inputEvents().failGetEventAt(0);
    process();
    ASSERT_EQ(block.outputEvents().events().size(), 1u);
    EXPECT_EQ(block.outputEvents().events()[0].noteOn.pitch, 61);
    EXPECT_EQ(lastNotesInfo()[60], 0);
    EXPECT_EQ(bytesOf(takes().at(0)), startOfTakeAnd({{0x90, 61, 127}}));
}

TEST_F(ProcessBlock, UnreadablePointsAndNullQueuesAreSkipped)
{
    block.setPlaying(true);
    block.inputParameterChanges().addNullQueue();
    auto& queue = block.inputParameterChanges().queue(kParamMidiMapBase + 1);
    // The middle point cannot be read, so only 0.0 and 0.5 are recorded. 0.5 gives 63 here because
    // mapping points cut 63.5 down, while note velocities round it up to 64.
    queue.add(0, 0.0).add(1, 1.0).add(2, 0.5);
    queue.failGetPointAt(1);
    block.inputParameterChanges().queue(kParamBypass).add(0, 1.0).failGetPointAt(0);
    process();
    EXPECT_EQ(bytesOf(takes().at(0)), startOfTakeAnd({{0xB0, 1, 0}, {0xB0, 1, 63}}));
    // The bypass point could not be read, so bypass stayed off.
    block.nextBlock();
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    // A notes message is sent only when not bypassed, so its arrival shows that the unread point
    // changed nothing.
    EXPECT_EQ(peer.count(kMsgNotesInfo), 1u);
}

// A mapping point can open a take, but not while the transport is stopped.
TEST_F(ProcessBlock, MappingPointsNeedThePlayingTransport)
{
    block.setPlaying(false);
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 129, 0, 1.0);
    process();
    EXPECT_TRUE(takes().empty());
}

TEST_F(ProcessBlock, ContextValuesCarryOverWhenMissing)
{
    // First block: tempo 90 at quarter 2.0, sample 4800.
    block.setPlaying(true).setTempo(90.0).setProjectTimeMusic(2.0).setProjectTimeSamples(4800);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    // No context at all: everything as before, still playing.
    block.nextBlock().setHasContext(false);
    block.inputEvents().add(makeNoteOn(4800, 61, 1.0f));
    process();
    // A context without tempo or musical time: those keep their values, the position moves.
    block.nextBlock()
        .setHasContext(true)
        .setStateFlags(ProcessContext::kPlaying)
        .setProjectTimeSamples(96000);
    block.inputEvents().add(makeNoteOn(0, 62, 1.0f));
    process();

    const auto take = takes().at(0);
    ASSERT_EQ(take.events.size(), 10u);
    EXPECT_EQ(take.events[0].tempo, 90.0);
    EXPECT_EQ(take.events[8].samplePos, 9600);
    EXPECT_EQ(take.events[8].tempo, 90.0);
    // 4800 samples are 0.1 s at 48000 Hz, so at tempo 90 the note lies 0.15 quarters after 2.0.
    EXPECT_DOUBLE_EQ(take.events[8].ppq, 2.0 + 0.1 * 90.0 / 60.0);
    EXPECT_EQ(take.events[9].samplePos, 96000);
    // The sample position jumped to 96000, but the musical time was not marked valid, so the last
    // known 2.0 is used as it is.
    EXPECT_EQ(take.events[9].ppq, 2.0);
}

TEST_F(ProcessBlock, TempoIsZeroUntilTheFirstValidOne)
{
    // Only the playing flag is set, so the context offers no valid tempo and the processor has
    // none from before.
    block.setPlaying(true).setStateFlags(ProcessContext::kPlaying);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    const auto take = takes().at(0);
    EXPECT_EQ(take.events[0].tempo, 0.0);
    EXPECT_EQ(take.events[7].tempo, 0.0);
}

TEST_F(ProcessBlock, OtherEventKindsRecordButSendNoMessages)
{
    const Bytes sysex{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    block.setPlaying(true);
    block.inputEvents().add(makePolyPressure(0, 60, 0.5f, 1));
    block.inputEvents().addData(1, sysex);
    block.inputEvents().addData(2, {});                          // nothing to record
    block.inputEvents().add(makeLegacyMidiCCOut(3, 130, 0, 5));  // no MIDI form
    block.inputEvents().add(makeEvent(Event::kChordEvent, 4));
    process();
    // All five events are forwarded, including those that record nothing. Only the pressure and
    // the sysex have bytes to record.
    EXPECT_EQ(block.outputEvents().events().size(), 5u);
    EXPECT_EQ(peer.count(kMsgNotesInfo), 0u);
    EXPECT_EQ(peer.count(kMsgSummaryUpdate), 0u);
    EXPECT_EQ(bytesOf(takes().at(0)), startOfTakeAnd({{0xA1, 60, 64}, sysex}));
}

TEST_F(ProcessBlock, RefusedSampleSizeStillSetsTheRateOfNewTakes)
{
    // Sample size 2 is neither kSample32 nor kSample64, so the setup is refused, yet the rate of
    // 96000 is taken over.
    ProcessSetup setup{kRealtime, 2, 512, 96000.0};
    EXPECT_EQ(processor->setupProcessing(setup), kResultFalse);
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    EXPECT_EQ(takes().at(0).sampleRate, 96000.0f);
}

TEST_F(ProcessBlock, TakesAndFlagsSurviveDeactivation)
{
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    process();
    processor->setActive(false);
    processor->setActive(true);
    const auto all = takes();
    ASSERT_EQ(all.size(), 1u);
    block.nextBlock();
    // No note off came for pitch 60, so its flag must still be set beside the new one after
    // switching off and on.
    block.inputEvents().add(makeNoteOn(0, 64, 1.0f));
    process();
    EXPECT_EQ(lastNotesInfo()[60], 1);
    EXPECT_EQ(lastNotesInfo()[64], 1);
}

TEST_F(ProcessBlock, NoMessagesWithoutAPeerOrHostContext)
{
    processor->disconnect(&peer);
    block.setPlaying(true);
    block.inputEvents().add(makeNoteOn(0, 60, 1.0f));
    EXPECT_EQ(process(), kResultOk);
    EXPECT_EQ(peer.count(), 0u);

    // Messages are created through the host context, so without one there is nothing to send even
    // with a peer connected. process() must still succeed.
    WrenfoldProcessor* bare = new WrenfoldProcessor();  // never initialised: no host context
    bare->connect(&peer);
    EXPECT_EQ(bare->process(block.data()), kResultOk);
    EXPECT_EQ(peer.count(), 0u);
    // The object is reference counted: release() gives back the reference that new created.
    bare->release();
}

// Audio passes unchanged, whatever the layout.
TEST_F(ProcessBlock, AudioPassThrough)
{
    auto fill = [&] {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                block.input32(ch)[i] = 0.001f * static_cast<float>(i + 1000 * ch);
                // These digits need a double. A copy that went through float would lose them and
                // fail the comparison.
                block.input64(ch)[i] = 1e-9 * (i + 1000 * ch) + 0.123456789012345;
                // 9.0 is neither zero nor an input value, so a channel that was not written can be
                // told from one that was copied or zeroed.
                block.output32(ch)[i] = 9.0f;
                block.output64(ch)[i] = 9.0;
            }
    };

    fill();
    process();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(block.output32(ch)[i], block.input32(ch)[i]);
    EXPECT_EQ(block.outputBus().silenceFlags, 0u);

    // Silent input channel 1: zeros and its flag.
    fill();
    // Bit 1 stands for channel 1. Its buffer still holds non-zero samples, so the zeros expected
    // below show that the flag decides and not the content.
    block.inputBus().silenceFlags = 0b10;
    process();
    EXPECT_EQ(block.output32(0)[5], block.input32(0)[5]);
    EXPECT_EQ(block.output32(1)[5], 0.0f);
    EXPECT_EQ(block.outputBus().silenceFlags, 0b10u);
    block.inputBus().silenceFlags = 0;

    // 64-bit samples are copied whole.
    fill();
    block.setSampleSize(kSample64);
    process();
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(block.output64(1)[i], block.input64(1)[i]);
    // The steps share one block, so each undoes its change before the next.
    block.setSampleSize(kSample32);

    // One input channel for two outputs: the second is zeroed and flagged.
    fill();
    block.inputBus().numChannels = 1;
    process();
    EXPECT_EQ(block.output32(0)[7], block.input32(0)[7]);
    EXPECT_EQ(block.output32(1)[7], 0.0f);
    // Output channel 1 has no input to copy from; it is filled with zeros and reported as silent.
    EXPECT_EQ(block.outputBus().silenceFlags, 0b10u);
    block.inputBus().numChannels = 2;

    // No input bus at all: all outputs zeroed and flagged.
    fill();
    block.setAudioBusCount(0, 1);
    process();
    EXPECT_EQ(block.output32(0)[3], 0.0f);
    EXPECT_EQ(block.output32(1)[3], 0.0f);
    EXPECT_EQ(block.outputBus().silenceFlags, 0b11u);
    block.setAudioBusCount(1, 1);

    // Missing channel pointers: a null input is silence, a null output is skipped.
    fill();
    // Kept so that the buffers can be put back for the in-place step.
    Sample32* savedIn = block.inputBus().channelBuffers32[0];
    Sample32* savedOut = block.outputBus().channelBuffers32[1];
    block.inputBus().channelBuffers32[0] = nullptr;
    block.outputBus().channelBuffers32[1] = nullptr;
    process();
    EXPECT_EQ(block.output32(0)[9], 0.0f);
    EXPECT_EQ(block.output32(1)[9], 9.0f);  // not written through a null pointer
    // Only channel 0 was zeroed. The skipped null output gets no silence flag.
    EXPECT_EQ(block.outputBus().silenceFlags, 0b01u);
    block.inputBus().channelBuffers32[0] = savedIn;
    block.outputBus().channelBuffers32[1] = savedOut;

    // In place: untouched.
    block.setProcessInPlace(true);
    // Input and output are now the same memory, so clearing the output before copying would
    // destroy the signal.
    for (int i = 0; i < 512; ++i)
        block.input32(0)[i] = 0.5f;
    block.inputBus().silenceFlags = 0;
    process();
    EXPECT_EQ(block.input32(0)[100], 0.5f);  // the shared buffer
    EXPECT_EQ(block.outputBus().silenceFlags, 0u);
}

}  // namespace
}  // namespace Dravlin::Testing
