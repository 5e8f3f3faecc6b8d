// The built module's processor, made through the module's factory and driven as a host
// drives it, allocates and frees nothing on the audio thread once recording is under way,
// whatever the block holds. The host here allocates nothing either (messages from a pool,
// a fixed output event list, a peer that copies into fixed buffers), so what is counted
// is the plug-in's own; the counter sees the module's calls to operator new and delete,
// which resolve to this program's.

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/fixed_event_list.h"
#include "tests/support/plugin_module.h"
#include "tests/support/preallocated_host.h"
#include "tests/support/process_data_builder.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

constexpr int32 kFrames = 512;
constexpr double kRate = 48000.0;
constexpr int kBlocks = 6000;
// The host's clock: a block every 500 us, twenty times as fast as 512 samples play at
// 48 kHz, so that the plug-in's own threads get the turns a real session gives them.
constexpr auto kBlockPeriod = std::chrono::microseconds(500);

// Stands in for the host's side of the connection: counts the messages by kind and keeps
// the latest payloads in buffers of its own, allocating nothing.
class PayloadPeer : public IConnectionPoint
{
public:
    tresult PLUGIN_API notify(IMessage* message) override
    {
        const void* data = nullptr;
        uint32 size = 0;
        const char* id = message ? message->getMessageID() : nullptr;
        IAttributeList* attributes = message ? message->getAttributes() : nullptr;
        if (!id || !attributes)
        {
            ++malformed;
            return kResultOk;
        }
        if (std::strcmp(id, kMsgNotesInfo) == 0
            && attributes->getBinary(kAttrNotesInfo, data, size) == kResultOk && size == notes.size())
        {
            std::memcpy(notes.data(), data, size);
            ++notesInfos;
        }
        else if (std::strcmp(id, kMsgSummaryUpdate) == 0
                 && attributes->getBinary(kAttrSummaryData, data, size) == kResultOk
                 && size % kSummaryRowSize == 0 && size <= rows.size())
        {
            std::memcpy(rows.data(), data, size);
            rowBytes = size;
            ++summaryUpdates;
        }
        else
        {
            ++malformed;
        }
        return kResultOk;
    }
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::array<uint8_t, 128> notes{};
    std::array<uint8_t, kSummaryRowSize * 5> rows{};
    uint32 rowBytes = 0;
    int notesInfos = 0;
    int summaryUpdates = 0;
    int malformed = 0;
};

std::vector<uint8_t> sysex(size_t length, uint8_t fill)
{
    std::vector<uint8_t> bytes(length, fill);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// Block b of the session: the transport rolls with stops between, jumps back to the start
// now and then (each jump begins a take, and after five the oldest drops out), bypass
// comes and goes, and the events page asks for rows. 32 events a block: notes that end
// two blocks later, notes whose offs never come (they fill the note table within some 500
// blocks, and from then on every one of them makes the oldest give way), pressure and note
// expressions on sounding notes, system-exclusive messages short and long, a legacy
// controller; and the mapping parameters' controllers, pitch bend, pressure and program.
class Session
{
public:
    explicit Session(ProcessDataBuilder& block)
    : block(block)
    {
    }

    void build(int b)
    {
        block.nextBlock();
        const bool stopped = (b / 500) % 4 == 3;
        block.setPlaying(!stopped).setProjectTimeSamples(static_cast<int64>(b % 400) * kFrames);
        const bool bypassed = (b / 70) % 5 == 4;
        block.inputParameterChanges().addPoint(kParamBypass, 0, bypassed ? 1.0 : 0.0);
        if (b % 50 == 0)
            block.inputParameterChanges().addPoint(kParamMainMode, 0, b % 100 == 0 ? 0.0 : 0.5);
        // At the block's start, so that they join the take like the events after them.
        for (int channel = 0; channel < 2; ++channel)
        {
            const ParamID base = kParamMidiMapBase + static_cast<ParamID>(150 * channel);
            block.inputParameterChanges().addPoint(base + 7, 0, (b % 128) / 127.0);
            block.inputParameterChanges().addPoint(base + 128, 0, 0.5);
            block.inputParameterChanges().addPoint(base + 129, 0, 0.25);
            if (b % 16 == 0)
                block.inputParameterChanges().addPoint(base + 130, 0, 5 / 127.0);
        }

        std::vector<Event> events;
        const int32 first = nextId;
        for (int k = 0; k < 8; ++k)  // notes that end two blocks later
        {
            const auto pitch = static_cast<int16>(36 + (b + k) % 48);
            events.push_back(makeNoteOn(k * 60, pitch, 0.8f, static_cast<int16>(k % 16), nextId++));
            if (b >= 2)
                events.push_back(makeNoteOff(k * 60 + 10, pitch, 0.0f, 0, first - 16 + k));
        }
        for (int k = 0; k < 4; ++k)  // notes whose offs never come
            events.push_back(makeNoteOn(k * 100 + 5, static_cast<int16>(90 + k), 0.5f, 3, hangingId++));
        events.push_back(makePolyPressure(20, 40, 0.5f, 1, first));
        events.push_back(makeNoteExpressionValue(30, kTuningTypeID, first + 1, 0.6));
        events.push_back(makeNoteExpressionValue(40, kVolumeTypeID, first + 2, 0.4));
        events.push_back(makeLegacyMidiCCOut(50, 1, 2, 64));
        events.push_back(makeData(60, shortSysex.data(), static_cast<uint32>(shortSysex.size())));
        events.push_back(makeData(70, longSysex.data(), static_cast<uint32>(longSysex.size())));
        if (b % 10 == 0)
            events.push_back(makeData(80, bulkSysex.data(), static_cast<uint32>(bulkSysex.size())));
        while (events.size() < 32)
            events.push_back(makePolyPressure(490, 41, 0.25f, 2, first + 3));
        // In time order, as hosts deliver them.
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& x, const Event& y) { return x.sampleOffset < y.sampleOffset; });
        for (const Event& event : events)
            block.inputEvents().add(event);
    }

private:
    ProcessDataBuilder& block;
    int32 nextId = 0;
    int32 hangingId = 1 << 24;
    const std::vector<uint8_t> shortSysex = sysex(6, 0x11);
    const std::vector<uint8_t> longSysex = sysex(40, 0x22);
    const std::vector<uint8_t> bulkSysex = sysex(2000, 0x33);
};

TEST(ModuleProcessAllocations, NoneOnTheAudioThreadInSteadyState)
{
    PluginModule module(TONQUIL_PLUGIN_PATH);
    ASSERT_EQ(module.error(), "");
    IComponent* component = nullptr;
    const HeapCalls creation =
        heapCallsOnThisThreadDuring([&] { component = module.create<IComponent>(kWrenfoldProcessorUID); });
    ASSERT_NE(component, nullptr);
    ASSERT_GT(creation.allocations, 0) << "the counter does not see the module's allocations";

    PreallocatedHostApplication host;
    PayloadPeer peer;
    ASSERT_EQ(component->initialize(&host), kResultOk);
    IAudioProcessor* processor = nullptr;
    IConnectionPoint* point = nullptr;
    component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
    component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&point));
    ASSERT_TRUE(processor && point);
    point->connect(&peer);
    ProcessSetup setup{kRealtime, kSample32, kFrames, kRate};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    processor->setProcessing(true);

    ProcessDataBuilder block(kFrames);
    block.setSampleRate(kRate).setTempo(120.0).setNumSamples(kFrames);
    FixedEventList output;
    block.data().outputEvents = &output;
    Session session(block);

    long allocations = 0;
    long frees = 0;
    std::vector<int> offending;
    offending.reserve(16);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < kBlocks; ++b)
    {
        session.build(b);
        output.clear();
        std::this_thread::sleep_until(start + kBlockPeriod * b);
        const HeapCalls calls = heapCallsOnThisThreadDuring([&] { processor->process(block.data()); });
        allocations += calls.allocations;
        frees += calls.frees;
        if ((calls.allocations != 0 || calls.frees != 0) && offending.size() < offending.capacity())
            offending.push_back(b);
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(frees, 0);
    for (const int b : offending)
        ADD_FAILURE() << "block " << b << " allocated or freed on the audio thread";

    // The messages went out all along, whole, and every one came back to the pool.
    EXPECT_GT(peer.notesInfos, kBlocks / 2);
    EXPECT_GT(peer.summaryUpdates, kBlocks / 4);
    EXPECT_EQ(peer.malformed, 0);
    EXPECT_EQ(peer.rowBytes, kSummaryRowSize * 5) << "five takes after the jumps";
    EXPECT_EQ(host.refusedMessages(), 0);

    processor->setProcessing(false);
    component->setActive(false);
    point->disconnect(&peer);
    point->release();
    processor->release();
    component->terminate();
    component->release();
    EXPECT_EQ(host.liveMessages(), 0);
}

}  // namespace
}  // namespace Dravlin::Testing
