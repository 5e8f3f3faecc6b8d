#include "tools/host/event_list.h"
#include "tools/host/message_builder.h"
#include "tools/host/parameter_changes.h"
#include "tools/host/process_data_builder.h"
#include "tests/support/recording_peer.h"
#include "tests/support/tchar_text.h"
#include "tools/host/test_host_application.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace Dravlin::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Reference counts as the host sees them: a new object starts at 1, IPtr owns it from there.
template <typename Object, typename Interface>
void expectCountedAndQueried(Object* raw)
{
    IPtr<Object> object = owned(raw);
    EXPECT_EQ(object->addRef(), 2u);
    EXPECT_EQ(object->release(), 1u);

    void* found = nullptr;
    ASSERT_EQ(object->queryInterface(Interface::iid, &found), kResultOk);
    EXPECT_EQ(found, static_cast<Interface*>(raw));
    static_cast<Interface*>(found)->release();
    ASSERT_EQ(object->queryInterface(FUnknown::iid, &found), kResultOk);
    static_cast<FUnknown*>(found)->release();
    EXPECT_EQ(object->queryInterface(IPluginBase::iid, &found), kNoInterface);
    EXPECT_EQ(found, nullptr);
}

TEST(SupportObjects, AreReferenceCountedAndAnswerTheirInterface)
{
    expectCountedAndQueried<EventList, IEventList>(new EventList);
    expectCountedAndQueried<ParamValueQueue, IParamValueQueue>(new ParamValueQueue(7));
    expectCountedAndQueried<ParameterChanges, IParameterChanges>(new ParameterChanges);
    expectCountedAndQueried<RecordingPeer, IConnectionPoint>(new RecordingPeer);
    expectCountedAndQueried<TestHostApplication, IHostApplication>(new TestHostApplication);
    expectCountedAndQueried<TestMessage, IMessage>(new TestMessage);
    expectCountedAndQueried<TestAttributeList, IAttributeList>(new TestAttributeList);
}

TEST(EventList, GetEventChecksTheIndex)
{
    EventList list;
    Event out{};
    EXPECT_EQ(list.getEvent(0, out), kInvalidArgument);

    list.add(makeNoteOn(3, 60, 0.5f)).add(makeNoteOff(9, 60));
    for (int32 bad : {-1, 2, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()})
        EXPECT_EQ(list.getEvent(bad, out), kInvalidArgument) << bad;

    ASSERT_EQ(list.getEventCount(), 2);
    ASSERT_EQ(list.getEvent(1, out), kResultOk);
    EXPECT_EQ(out.type, Event::kNoteOffEvent);
    EXPECT_EQ(out.sampleOffset, 9);

    list.failGetEventAt(0);
    EXPECT_EQ(list.getEvent(0, out), kResultFalse);
    EXPECT_EQ(list.getEvent(1, out), kResultOk);
}

TEST(EventList, HelpersFillTheirEventBody)
{
    EventList list;
    list.add(makeNoteOn(1, 64, 0.25f, 3, 42, -12.5f))
        .add(makePolyPressure(2, 65, 0.75f, 4, 43))
        .add(makeNoteExpressionValue(3, kTuningTypeID, 44, 0.625))
        .add(makeLegacyMidiCCOut(4, kPitchBend, 5, 0x10, 0x20))
        .add(makeEvent(Event::kChordEvent, 5));

    std::vector<Event> got(5);
    for (int32 i = 0; i < 5; ++i)
        ASSERT_EQ(list.getEvent(i, got[static_cast<size_t>(i)]), kResultOk);

    EXPECT_EQ(got[0].type, Event::kNoteOnEvent);
    EXPECT_EQ(got[0].noteOn.pitch, 64);
    EXPECT_EQ(got[0].noteOn.channel, 3);
    EXPECT_EQ(got[0].noteOn.noteId, 42);
    EXPECT_FLOAT_EQ(got[0].noteOn.velocity, 0.25f);
    EXPECT_FLOAT_EQ(got[0].noteOn.tuning, -12.5f);
    EXPECT_EQ(got[1].type, Event::kPolyPressureEvent);
    EXPECT_EQ(got[1].polyPressure.noteId, 43);
    EXPECT_FLOAT_EQ(got[1].polyPressure.pressure, 0.75f);
    EXPECT_EQ(got[2].type, Event::kNoteExpressionValueEvent);
    EXPECT_EQ(got[2].noteExpressionValue.typeId, kTuningTypeID);
    EXPECT_DOUBLE_EQ(got[2].noteExpressionValue.value, 0.625);
    EXPECT_EQ(got[3].type, Event::kLegacyMIDICCOutEvent);
    EXPECT_EQ(got[3].midiCCOut.controlNumber, kPitchBend);
    EXPECT_EQ(got[3].midiCCOut.value2, 0x20);
    EXPECT_EQ(got[4].type, Event::kChordEvent);
    EXPECT_EQ(got[4].sampleOffset, 5);
}

TEST(EventList, KeepsDataBytesAliveAfterTheSenderDropsThem)
{
    EventList input;
    EventList output;
    {
        std::vector<uint8_t> sysex{0xF0, 0x7E, 0x01, 0xF7};
        input.addData(0, sysex);
        sysex.assign(sysex.size(), 0xAA);
        // More events after the first so that stored events move.
        for (int i = 0; i < 64; ++i)
            input.addData(i, {0xF0, static_cast<uint8_t>(i), 0xF7});
    }

    Event e{};
    ASSERT_EQ(input.getEvent(0, e), kResultOk);
    output.addEvent(e);  // as a processor forwards its input
    input.clear();

    Event forwarded{};
    ASSERT_EQ(output.getEvent(0, forwarded), kResultOk);
    ASSERT_EQ(forwarded.data.size, 4u);
    EXPECT_EQ(forwarded.data.type, static_cast<uint32>(DataEvent::kMidiSysEx));
    EXPECT_EQ(std::vector<uint8_t>(forwarded.data.bytes, forwarded.data.bytes + 4),
              (std::vector<uint8_t>{0xF0, 0x7E, 0x01, 0xF7}));

    // A damaged event stays damaged: the processor, not the list, must refuse it.
    output.add(makeData(0, nullptr, 10));
    ASSERT_EQ(output.getEvent(1, e), kResultOk);
    EXPECT_EQ(e.data.bytes, nullptr);
    EXPECT_EQ(e.data.size, 10u);
}

TEST(ParameterChanges, AddParameterDataReusesTheQueueOfAnId)
{
    ParameterChanges changes;
    int32 index = -1;
    IParamValueQueue* first = changes.addParameterData(101, index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(first->getParameterId(), 101u);

    IParamValueQueue* second = changes.addParameterData(1, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(second, changes.getParameterData(1));
    EXPECT_EQ(changes.addParameterData(101, index), first);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(&changes.queue(101), first);
    EXPECT_EQ(changes.getParameterCount(), 2);

    changes.addNullQueue();
    EXPECT_EQ(changes.getParameterCount(), 3);
    for (int32 bad : {-1, 2, 3, std::numeric_limits<int32>::max()})
        EXPECT_EQ(changes.getParameterData(bad), nullptr) << bad;
    changes.addPoint(1000, 0, 0.5);
    EXPECT_EQ(changes.getParameterCount(), 4);
    EXPECT_EQ(changes.find(1000), changes.getParameterData(3));
    EXPECT_EQ(changes.find(5), nullptr);

    changes.clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
}

TEST(ParameterChanges, PointsKeepTheirOrderAndCheckTheIndex)
{
    ParamValueQueue q(1000);
    int32 index = -1;
    EXPECT_EQ(q.addPoint(10, 0.75, index), kResultOk);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(q.addPoint(2, 0.25, index), kResultOk);  // earlier offset: still appended
    EXPECT_EQ(index, 1);
    q.add(2, 1.0);
    ASSERT_EQ(q.getPointCount(), 3);

    const std::vector<std::pair<int32, double>> expected{{10, 0.75}, {2, 0.25}, {2, 1.0}};
    for (int32 i = 0; i < 3; ++i)
    {
        int32 offset = -1;
        ParamValue value = -1.0;
        ASSERT_EQ(q.getPoint(i, offset, value), kResultOk);
        EXPECT_EQ(offset, expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(value, expected[static_cast<size_t>(i)].second);
    }

    int32 offset = 77;
    ParamValue value = 7.0;
    for (int32 bad : {-1, 3, std::numeric_limits<int32>::min()})
        EXPECT_EQ(q.getPoint(bad, offset, value), kInvalidArgument) << bad;
    EXPECT_EQ(offset, 77);
    EXPECT_EQ(value, 7.0);

    q.failGetPointAt(1);
    EXPECT_EQ(q.getPoint(1, offset, value), kResultFalse);
    EXPECT_EQ(q.getPoint(2, offset, value), kResultOk);
}

TEST(ProcessDataBuilder, BuffersOfBothSampleSizes)
{
    ProcessDataBuilder block(64);
    ProcessData& data = block.data();
    ASSERT_EQ(data.symbolicSampleSize, kSample32);
    EXPECT_EQ(data.numSamples, 64);
    ASSERT_EQ(data.numInputs, 1);
    ASSERT_EQ(data.numOutputs, 1);
    EXPECT_EQ(data.inputs[0].numChannels, 2);
    EXPECT_EQ(data.outputs[0].numChannels, 2);

    block.input32(1)[63] = 0.5f;
    EXPECT_EQ(data.inputs[0].channelBuffers32[1][63], 0.5f);
    EXPECT_EQ(data.outputs[0].channelBuffers32[1], block.output32(1));
    EXPECT_NE(data.outputs[0].channelBuffers32[1], block.input32(1));

    block.setSampleSize(kSample64);
    EXPECT_EQ(data.symbolicSampleSize, kSample64);
    block.input64(0)[0] = 0.1;  // not representable as float: the sample really is 8 bytes
    EXPECT_EQ(data.inputs[0].channelBuffers64[0][0], 0.1);
    EXPECT_EQ(data.outputs[0].channelBuffers64[0], block.output64(0));
    EXPECT_EQ(block.input32(1)[63], 0.5f);  // the 32-bit buffers are their own

    block.setProcessInPlace(true);
    EXPECT_EQ(data.outputs[0].channelBuffers64[0], block.input64(0));
    block.setSampleSize(kSample32);
    EXPECT_EQ(data.outputs[0].channelBuffers32[1], block.input32(1));

    block.setNumSamples(1000);
    EXPECT_EQ(data.numSamples, 64);
    block.setNumSamples(-5);
    EXPECT_EQ(data.numSamples, 0);

    block.setAudioBusCount(0, 1);
    EXPECT_EQ(data.numInputs, 0);
    EXPECT_EQ(data.inputs, nullptr);
    EXPECT_EQ(data.outputs, &block.outputBus());
}

TEST(ProcessDataBuilder, EachPartCanBeLeftOut)
{
    ProcessDataBuilder block;
    ProcessData& data = block.data();
    EXPECT_EQ(data.inputEvents, &block.inputEvents());
    EXPECT_EQ(data.outputEvents, &block.outputEvents());
    EXPECT_EQ(data.inputParameterChanges, &block.inputParameterChanges());
    EXPECT_EQ(data.outputParameterChanges, &block.outputParameterChanges());
    EXPECT_EQ(data.processContext, &block.context());

    block.setHasInputEvents(false)
        .setHasOutputEvents(false)
        .setHasInputParameterChanges(false)
        .setHasOutputParameterChanges(false)
        .setHasContext(false);
    EXPECT_EQ(data.inputEvents, nullptr);
    EXPECT_EQ(data.outputEvents, nullptr);
    EXPECT_EQ(data.inputParameterChanges, nullptr);
    EXPECT_EQ(data.outputParameterChanges, nullptr);
    EXPECT_EQ(data.processContext, nullptr);

    block.setHasInputEvents(true).setHasContext(true);
    EXPECT_EQ(data.inputEvents, &block.inputEvents());
    EXPECT_EQ(data.processContext, &block.context());
}

TEST(ProcessDataBuilder, ContextSettersAndNextBlock)
{
    ProcessDataBuilder block(441);
    const ProcessContext& ctx = block.context();
    EXPECT_EQ(ctx.state, ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid);

    block.setStateFlags(0).setPlaying(true).setRecording(true);
    EXPECT_EQ(ctx.state, ProcessContext::kPlaying | ProcessContext::kRecording);
    block.setPlaying(false);
    EXPECT_EQ(ctx.state, static_cast<uint32>(ProcessContext::kRecording));

    block.setTempo(90.0).setProjectTimeMusic(8.0).setProjectTimeSamples(-100).setSampleRate(44100);
    EXPECT_EQ(ctx.tempo, 90.0);
    EXPECT_EQ(ctx.projectTimeMusic, 8.0);
    EXPECT_EQ(ctx.projectTimeSamples, -100);
    EXPECT_NE(ctx.state & ProcessContext::kTempoValid, 0u);
    EXPECT_NE(ctx.state & ProcessContext::kProjectTimeMusicValid, 0u);

    block.inputEvents().add(makeNoteOn(0, 60, 1.f));
    block.outputEvents().add(makeNoteOn(0, 60, 1.f));
    block.inputParameterChanges().addPoint(101, 0, 1.0);
    block.outputBus().silenceFlags = 3;
    block.nextBlock();
    EXPECT_EQ(block.inputEvents().getEventCount(), 0);
    EXPECT_EQ(block.outputEvents().getEventCount(), 0);
    EXPECT_EQ(block.inputParameterChanges().getParameterCount(), 0);
    EXPECT_EQ(block.outputBus().silenceFlags, 0u);
    EXPECT_EQ(ctx.projectTimeSamples, 341);
    EXPECT_DOUBLE_EQ(ctx.projectTimeMusic, 8.0 + 441.0 / 44100.0 * 1.5);

    block.setStateFlag(ProcessContext::kTempoValid, false).nextBlock();
    EXPECT_EQ(ctx.projectTimeSamples, 782);
    EXPECT_DOUBLE_EQ(ctx.projectTimeMusic, 8.0 + 441.0 / 44100.0 * 1.5);
}

TEST(TestAttributeList, KeepsTypesAndBounds)
{
    TestAttributeList list;
    ASSERT_EQ(list.setBinary("b", nullptr, 0), kResultOk);
    const void* data = nullptr;
    uint32 size = 99;
    ASSERT_EQ(list.getBinary("b", data, size), kResultOk);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(list.setBinary("b", nullptr, 3), kInvalidArgument);

    list.setInt("i", 5);
    int64 i = 0;
    double f = 0.0;
    EXPECT_EQ(list.getBinary("i", data, size), kResultFalse);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(list.getFloat("i", f), kResultFalse);
    EXPECT_EQ(list.getInt("b", i), kResultFalse);
    EXPECT_EQ(list.getInt("missing", i), kResultFalse);
    EXPECT_EQ(list.getInt(nullptr, i), kResultFalse);
    EXPECT_EQ(list.setInt(nullptr, 1), kInvalidArgument);
    ASSERT_EQ(list.getInt("i", i), kResultOk);
    EXPECT_EQ(i, 5);

    list.setString("s", STR16("abcdef"));
    TChar text[4] = {'x', 'x', 'x', 'x'};
    ASSERT_EQ(list.getString("s", text, sizeof(text)), kResultOk);
    EXPECT_EQ(toU16(text), u"abc");
    EXPECT_EQ(list.getString("s", text, 1), kInvalidArgument);
    EXPECT_EQ(list.getString("i", text, sizeof(text)), kResultFalse);
}

TEST(TestHostApplication, CreatesMessagesAndCountsThem)
{
    TestHostApplication host;
    String128 name{};
    EXPECT_EQ(host.getName(name), kResultOk);
    EXPECT_EQ(toU16(name), u"Test host");

    TUID message;
    TUID attributes;
    TUID other;
    IMessage::iid.toTUID(message);
    IAttributeList::iid.toTUID(attributes);
    IEventList::iid.toTUID(other);
    void* obj = &host;
    EXPECT_EQ(host.createInstance(message, attributes, &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(host.createInstance(other, other, &obj), kResultFalse);
    EXPECT_EQ(host.createInstance(message, message, nullptr), kInvalidArgument);

    ASSERT_EQ(host.createInstance(attributes, attributes, &obj), kResultOk);
    static_cast<IAttributeList*>(obj)->release();

    ASSERT_EQ(host.createInstance(message, message, &obj), kResultOk);
    auto* m = static_cast<IMessage*>(obj);
    EXPECT_EQ(host.createdMessages(), 1);
    EXPECT_EQ(host.liveMessages(), 1);
    EXPECT_EQ(m->getMessageID(), nullptr);
    EXPECT_NE(m->getAttributes(), nullptr);
    m->release();
    EXPECT_EQ(host.liveMessages(), 0);
    EXPECT_EQ(host.createdMessages(), 1);
}

// The sender's message is gone after sendTo; what the peer recorded must not depend on it.
void sendEveryKindAndCheckTheCopy(IHostApplication& host)
{
    RecordingPeer peer;
    const std::vector<uint8_t> flags(128, 1);
    const std::string path = "/tmp/vstMIDI{00000000-0000-0000-0000-000000000000}.mid";
    ASSERT_EQ(MessageBuilder(host, "summary-save")
                  .setInt("rec-start-time", -1234567890123LL)
                  .setBinaryText("file-location", path)
                  .setBinary("notes-info-string", flags)
                  .setInt("not-watched", 1)
                  .sendTo(peer),
              kResultOk);

    const auto recorded = peer.last("summary-save");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->ints.at("rec-start-time"), -1234567890123LL);
    EXPECT_EQ(recorded->binaries.at("file-location"), std::vector<uint8_t>(path.begin(), path.end()));
    EXPECT_EQ(recorded->binaries.at("notes-info-string"), flags);
    EXPECT_FALSE(recorded->has("rec-summary-data"));
    EXPECT_FALSE(recorded->has("not-watched"));
    EXPECT_EQ(recorded->ints.size() + recorded->binaries.size(), 3u);
}

TEST(RecordingPeer, CopyOutlivesTheMessageWithEitherHost)
{
    TestHostApplication ours;
    sendEveryKindAndCheckTheCopy(ours);
    EXPECT_EQ(ours.createdMessages(), 1);
    EXPECT_EQ(ours.liveMessages(), 0);

    HostApplication sdk;
    sendEveryKindAndCheckTheCopy(sdk);
}

TEST(RecordingPeer, RecordsInOrderAndAnswersByID)
{
    TestHostApplication host;
    RecordingPeer peer;
    EXPECT_EQ(peer.notify(nullptr), kInvalidArgument);

    MessageBuilder(host, "notes-info")
        .setBinary("notes-info-string", std::vector<uint8_t>(128, 0))
        .sendTo(peer);
    MessageBuilder(host, "rec-summary-update").setBinary("rec-summary-data", nullptr, 0).sendTo(peer);
    MessageBuilder(host, "notes-info")
        .setBinary("notes-info-string", std::vector<uint8_t>(128, 1))
        .sendTo(peer);
    // Wrong type under a known key: a strict host refuses the read, so nothing is recorded.
    MessageBuilder(host, "rec-request").setBinary("rec-start-time", std::vector<uint8_t>(8, 0)).sendTo(peer);
    MessageBuilder(host, nullptr).sendTo(peer);
    EXPECT_EQ(host.liveMessages(), 0);

    ASSERT_EQ(peer.count(), 5u);
    EXPECT_EQ(peer.count("notes-info"), 2u);
    EXPECT_EQ(peer.count("rec-response"), 0u);
    EXPECT_FALSE(peer.last("rec-response").has_value());
    EXPECT_EQ(peer.last("notes-info")->binaries.at("notes-info-string"), std::vector<uint8_t>(128, 1));

    const auto all = peer.messages();
    const std::vector<std::string> ids{"notes-info", "rec-summary-update", "notes-info", "rec-request", ""};
    ASSERT_EQ(all.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(all[i].id, ids[i]) << i;
    EXPECT_TRUE(all[1].binaries.at("rec-summary-data").empty());
    EXPECT_FALSE(all[3].has("rec-start-time"));

    peer.clear();
    EXPECT_EQ(peer.count(), 0u);
}

TEST(RecordingPeer, CapturesTheKeysItIsGiven)
{
    TestHostApplication host;
    RecordingPeer peer({{"Text", AttributeKind::String}, {"gain", AttributeKind::Float}});
    std::u16string longText(3000, u'q');
    MessageBuilder(host, "TextMessage")
        .setString("Text", longText)
        .setFloat("gain", 0.5)
        .setBinary("notes-info-string", std::vector<uint8_t>(128, 0))
        .sendTo(peer);

    const auto m = peer.last("TextMessage");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->strings.at("Text"), longText.substr(0, 1023));
    EXPECT_EQ(m->floats.at("gain"), 0.5);
    EXPECT_FALSE(m->has("notes-info-string"));
}

TEST(RecordingPeer, ConnectAndDisconnect)
{
    RecordingPeer peer;
    RecordingPeer other;
    EXPECT_EQ(peer.connect(nullptr), kInvalidArgument);
    EXPECT_EQ(peer.connect(&other), kResultOk);
    EXPECT_EQ(peer.connectedTo(), &other);
    EXPECT_EQ(peer.disconnect(&peer), kResultFalse);
    EXPECT_EQ(peer.disconnect(&other), kResultOk);
    EXPECT_EQ(peer.connectedTo(), nullptr);
    EXPECT_EQ(peer.disconnect(&other), kResultFalse);
}

TEST(RecordingPeer, SendersOnSeveralThreads)
{
    TestHostApplication host;
    RecordingPeer peer;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.emplace_back([&host, &peer, t] {
            for (int i = 0; i < kEach; ++i)
                MessageBuilder(host, "rec-request").setInt("rec-start-time", t * kEach + i).sendTo(peer);
        });
    }
    for (auto& s : senders)
        s.join();

    const auto all = peer.messages();
    ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
    std::vector<bool> seen(all.size(), false);
    for (const auto& m : all)
        seen.at(static_cast<size_t>(m.ints.at("rec-start-time"))) = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
    EXPECT_EQ(host.liveMessages(), 0);
}

}  // namespace
}  // namespace Dravlin::Testing
