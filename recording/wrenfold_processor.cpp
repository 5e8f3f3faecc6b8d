#include "recording/wrenfold_processor.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "recording/midi_conversion.h"
#include "recording/midi_file_writer.h"
#include "recording/plugin_ids.h"
#include "recording/take_serialization.h"
#include "platform/file_write.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "shared processor flags must not lock on the audio thread");

// Events a reader copies or serialises per hold of the store lock.
constexpr size_t kEventsPerSlice = 1024;
// Events that waited which one block places at most, besides its own: after a long wait
// the backlog goes in over a few blocks rather than all in one.
constexpr size_t kDrainedPerBlock = 2048;
// Events the audio thread lets wait at most while it leaves the store to a waiting thread.
constexpr size_t kMostDeferredEvents = 4096;
// How long a reader at most lets the audio thread catch up between two slices.
constexpr auto kGiveWayLimit = std::chrono::milliseconds(2);

bool sameId(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// Signed additions of host-supplied positions wrap instead of overflowing.
int64_t wrappingAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

// The velocity that decides whether a note counts as held: x127, truncated, kept in a
// byte. Values far outside 0..1 (or NaN) must not reach an out-of-range conversion.
uint8_t heldVelocity(float velocity)
{
    const float scaled = velocity * 127.0f;
    if (!(scaled > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(scaled, 127.0f));
}

template <typename Sample>
void passThroughBuses(ProcessData& data, Sample** (*channelsOf)(AudioBusBuffers&))
{
    const int32 frames = std::max<int32>(data.numSamples, 0);
    const size_t bytes = sizeof(Sample) * static_cast<size_t>(frames);
    const int32 inputCount = data.inputs ? data.numInputs : 0;
    const int32 outputCount = data.outputs ? data.numOutputs : 0;
    const int32 shared = std::max<int32>(std::min(inputCount, outputCount), 0);

    auto silence = [&](AudioBusBuffers& out, int32 from) {
        Sample** channels = channelsOf(out);
        for (int32 k = from; k < out.numChannels; ++k)
        {
            if (channels && channels[k])
                std::memset(channels[k], 0, bytes);
            if (k < 64)
                out.silenceFlags |= uint64(1) << k;
        }
    };

    for (int32 b = 0; b < shared; ++b)
    {
        AudioBusBuffers& in = data.inputs[b];
        AudioBusBuffers& out = data.outputs[b];
        Sample** inChannels = channelsOf(in);
        Sample** outChannels = channelsOf(out);
        const int32 common = std::max<int32>(std::min(in.numChannels, out.numChannels), 0);
        out.silenceFlags = 0;
        for (int32 k = 0; k < common; ++k)
        {
            Sample* src = inChannels ? inChannels[k] : nullptr;
            Sample* dst = outChannels ? outChannels[k] : nullptr;
            const bool silent = k < 64 && (in.silenceFlags & (uint64(1) << k));
            if (silent || !src)
            {
                if (dst)
                    std::memset(dst, 0, bytes);
                if (k < 64)
                    out.silenceFlags |= uint64(1) << k;
            }
            else if (dst && dst != src)
            {
                std::memcpy(dst, src, bytes);
            }
        }
        silence(out, common);
    }
    for (int32 b = shared; b < outputCount; ++b)
    {
        data.outputs[b].silenceFlags = 0;
        silence(data.outputs[b], 0);
    }
}

}  // namespace

WrenfoldProcessor::WrenfoldProcessor()
: noteState(std::make_unique<NoteState>())
, takeStore(std::make_unique<TakeStore>(kTakeSlotCount, true))
, storageKeeper(std::make_unique<StorageKeeper>(*takeStore, storeMutex, &pendingEvents, &storeWaiters))
{
    setControllerClass(kWrenfoldControllerUID);
    summaryRows.reserve(kTakeSlotCount);
    summaryPayload.reserve(kTakeSlotCount * kSummaryRowSize);
}

WrenfoldProcessor::~WrenfoldProcessor()
{
    storageKeeper.reset();  // before the store it looks after
    noteChannels.clear();
    takeStore.reset();
    noteState.reset();
}

FUnknown* WrenfoldProcessor::createInstance(void*)
{
    return static_cast<IAudioProcessor*>(new WrenfoldProcessor());
}

tresult PLUGIN_API WrenfoldProcessor::initialize(FUnknown* context)
{
    // The base only notices a second call when the first one brought a host context.
    if (!audioInputs.empty())
        return kResultFalse;
    const tresult result = Component::initialize(context);
    if (result != kResultOk)
        return result;

    addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addEventInput(STR16("Event In"), 16, kMain, BusInfo::kDefaultActive);
    addEventOutput(STR16("Event Out"), 16, kMain, BusInfo::kDefaultActive);
    return kResultOk;
}

tresult PLUGIN_API WrenfoldProcessor::terminate()
{
    storageKeeper->stop();  // a host may terminate without deactivating first
    return Component::terminate();
}

tresult PLUGIN_API WrenfoldProcessor::setActive(TBool state)
{
    // Takes and held notes deliberately survive deactivation. Processing is off here, so
    // events still waiting for the store go in now rather than whenever processing resumes.
    flushPendingEvents();
    if (state)
        storageKeeper->start();  // without it the store allocates for itself
    else
        storageKeeper->stop();
    return kResultOk;
}

tresult PLUGIN_API WrenfoldProcessor::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API WrenfoldProcessor::setupProcessing(ProcessSetup& setup)
{
    flushPendingEvents();  // they belong to takes begun at the old rate
    projectTimeSamples = 0;
    sampleRate = static_cast<float>(setup.sampleRate);
    takeStore->setSampleRate(sampleRate);
    return AudioEffect::setupProcessing(setup);
}

uint32 PLUGIN_API WrenfoldProcessor::getProcessContextRequirements()
{
    return IProcessContextRequirements::kNeedProjectTimeMusic | IProcessContextRequirements::kNeedTempo
           | IProcessContextRequirements::kNeedTransportState;
}

tresult PLUGIN_API WrenfoldProcessor::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    streamer.writeBool(bypass.load());
    streamer.writeFloat(mainMode.load());
    return kResultOk;
}

tresult PLUGIN_API WrenfoldProcessor::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    bool bypassValue = false;
    if (!streamer.readBool(bypassValue))
        return kResultFalse;
    bypass.store(bypassValue);
    float mainModeValue = 0.0f;
    if (!streamer.readFloat(mainModeValue))
        return kResultFalse;
    mainMode.store(mainModeValue);
    return kResultOk;
}

tresult PLUGIN_API WrenfoldProcessor::process(ProcessData& data)
{
    drainBudget = kDrainedPerBlock;
    ++blockNumber;
    readProcessContext(data.processContext);
    handleParameterChanges(data.inputParameterChanges);
    const bool notesChanged = handleEvents(data.inputEvents, data.outputEvents);
    releaseStore();  // readers get the store back before anything is sent
    sendEndOfBlockMessages(notesChanged);
    // Whatever had to wait goes in now if the store is free, so it does not sit in the
    // queue until the next recorded event.
    tryDrainPendingEvents(false);
    passThroughAudio(data);
    return kResultOk;
}

void WrenfoldProcessor::readProcessContext(const ProcessContext* context)
{
    if (!context)
        return;
    if (context->state & ProcessContext::kTempoValid)
    {
        tempo = context->tempo;
        takeStore->setTempo(tempo);
    }
    if (context->state & ProcessContext::kProjectTimeMusicValid)
        projectTimeMusic = context->projectTimeMusic;
    playing = (context->state & (ProcessContext::kPlaying | ProcessContext::kRecording)) != 0;
    projectTimeSamples = context->projectTimeSamples;
}

void WrenfoldProcessor::handleParameterChanges(IParameterChanges* changes)
{
    if (!changes)
        return;
    const int32 queues = changes->getParameterCount();
    for (int32 q = 0; q < queues; ++q)
    {
        IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue)
            continue;
        const ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        int32 offset = 0;
        ParamValue value = 0.0;

        if (id == kParamMainMode)
        {
            if (points > 0 && queue->getPoint(points - 1, offset, value) == kResultOk)
            {
                mainMode.store(static_cast<float>(value));
                if (static_cast<float>(value) == 0.0f)  // the events page wants fresh rows
                {
                    // The page shows the takes as they are, and switching to it is rare
                    // enough that the take may grow here if the keeper is behind.
                    tryDrainPendingEvents(true);
                    takeStore->summaries(summaryRows);
                    sendSummaryUpdate(summaryRows);
                }
            }
        }
        else if (id == kParamBypass)
        {
            if (points > 0 && queue->getPoint(points - 1, offset, value) == kResultOk)
                bypass.store(value > 0.5);
        }
        else if (playing && isMidiMappingParameter(id))
        {
            for (int32 p = 0; p < points; ++p)
            {
                if (queue->getPoint(p, offset, value) != kResultOk)
                    continue;
                RecordedEvent event;
                mappingPointToMidiBytes(id, value, event.bytes);
                if (event.bytes.empty())
                    continue;
                stamp(offset, projectTimeSamples, projectTimeMusic, event);
                appendToCurrentTake(event, true);
            }
        }
    }
}

bool WrenfoldProcessor::handleEvents(IEventList* inputList, IEventList* outputList)
{
    if (!inputList || !outputList)
        return false;
    IEventList& input = *inputList;
    IEventList& output = *outputList;
    if (bypass.load())
    {
        forwardEvents(input, output);
        return false;
    }

    bool notesChanged = false;
    const int32 count = input.getEventCount();
    for (int32 i = 0; i < count; ++i)
    {
        Event event{};
        if (input.getEvent(i, event) != kResultOk)
            continue;
        output.addEvent(event);

        if (event.type == Event::kNoteOnEvent)
        {
            noteChannels.set(event.noteOn.noteId, event.noteOn.channel);
            noteState->setNote(static_cast<uint8_t>(event.noteOn.pitch & 0xFF),
                               heldVelocity(event.noteOn.velocity));
            notesChanged = true;
        }
        else if (event.type == Event::kNoteOffEvent)
        {
            noteState->clearNote(static_cast<uint8_t>(event.noteOff.pitch & 0xFF));
            notesChanged = true;
        }

        if (playing)
        {
            RecordedEvent recorded;
            eventToMidiBytes(event, projectTimeSamples, projectTimeMusic, recorded);
            if (!recorded.bytes.empty())
                appendToCurrentTake(recorded, event.type == Event::kNoteOnEvent);
        }

        if (event.type == Event::kNoteOffEvent)
            noteChannels.erase(event.noteOff.noteId);
    }
    return notesChanged;
}

void WrenfoldProcessor::forwardEvents(IEventList& input, IEventList& output)
{
    const int32 count = input.getEventCount();
    for (int32 i = 0; i < count; ++i)
    {
        Event event{};
        if (input.getEvent(i, event) == kResultOk)
            output.addEvent(event);
    }
}

void WrenfoldProcessor::sendEndOfBlockMessages(bool notesChanged)
{
    if (!notesChanged)
        return;
    uint8_t flags[kNoteCount];
    sendNotesInfo(noteState->copyNotes(flags));
    if (playing)
    {
        // So that the rows count what this block recorded, unless it waits for storage
        // (the keeper is behind) or for a reader: then the next rows will.
        tryDrainPendingEvents(false);
        takeStore->summaries(summaryRows);
        sendSummaryUpdate(summaryRows);
    }
}

void WrenfoldProcessor::passThroughAudio(ProcessData& data)
{
    if (data.symbolicSampleSize == kSample64)
        passThroughBuses<Sample64>(data, [](AudioBusBuffers& b) { return b.channelBuffers64; });
    else if (data.symbolicSampleSize == kSample32)
        passThroughBuses<Sample32>(data, [](AudioBusBuffers& b) { return b.channelBuffers32; });
}

void WrenfoldProcessor::stamp(int32_t sampleOffset, int64_t projectSamples, double projectMusic,
                              RecordedEvent& out) const
{
    out.samplePos = wrappingAdd(projectSamples, sampleOffset);
    out.tempo = tempo;
    out.ppq =
        (static_cast<double>(sampleOffset) / static_cast<double>(sampleRate)) * tempo * 0.016666666666666666
        + projectMusic;
}

void WrenfoldProcessor::eventToMidiBytes(const Event& event, int64_t projectSamples, double projectMusic,
                                         RecordedEvent& out)
{
    out.bytes.clear();
    stamp(event.sampleOffset, projectSamples, projectMusic, out);

    auto channelOf = [this](int32 noteId, int16_t fallback, bool& found) -> uint8_t {
        const int16_t* entry = noteChannels.find(noteId);
        found = entry != nullptr;
        return static_cast<uint8_t>((found ? *entry : fallback) & 0x0F);
    };
    bool found = false;

    switch (event.type)
    {
        case Event::kNoteOnEvent:
        {
            const uint8_t ch = channelOf(event.noteOn.noteId, event.noteOn.channel, found);
            out.bytes.setMessage(static_cast<uint8_t>(0x90 | ch),
                                 static_cast<uint8_t>(event.noteOn.pitch & 0x7F),
                                 toMidiDataByte(event.noteOn.velocity));
            break;
        }
        case Event::kNoteOffEvent:
        {
            const uint8_t ch = channelOf(event.noteOff.noteId, 0, found);
            out.bytes.setMessage(static_cast<uint8_t>(0x80 | ch),
                                 static_cast<uint8_t>(event.noteOff.pitch & 0x7F),
                                 toMidiDataByte(event.noteOff.velocity));
            break;
        }
        case Event::kDataEvent:
            if (event.data.size > 0 && event.data.bytes)
                out.bytes.borrow(event.data.bytes, event.data.size);
            break;
        case Event::kPolyPressureEvent:
            out.bytes.setMessage(static_cast<uint8_t>(0xA0 | (event.polyPressure.channel & 0x0F)),
                                 static_cast<uint8_t>(event.polyPressure.pitch & 0x7F),
                                 toMidiDataByte(event.polyPressure.pressure));
            break;
        case Event::kNoteExpressionValueEvent:
        {
            const uint8_t ch = channelOf(event.noteExpressionValue.noteId, 0, found);
            if (found)
                noteExpressionToMidiBytes(event.noteExpressionValue.typeId, event.noteExpressionValue.value,
                                          ch, out.bytes);
            break;
        }
        case Event::kLegacyMIDICCOutEvent:
            legacyControllerToMidiBytes(event.midiCCOut.controlNumber, event.midiCCOut.channel,
                                        event.midiCCOut.value, event.midiCCOut.value2, out.bytes);
            break;
        default: break;
    }
}

void WrenfoldProcessor::appendToCurrentTake(RecordedEvent& event, bool mayStartTake)
{
    if (event.bytes.empty())
        return;
    if (holdStore(true))
    {
        placeEvent(event, mayStartTake);
        return;
    }
    // Another thread has the store: the event waits, in order, and the block goes on.
    if (queueEvent(event, mayStartTake))
        return;
    // Out of memory for the queue as well: waiting is the only way left to keep the event.
    storeLock.lock();
    placeEvent(event, mayStartTake);
}

void WrenfoldProcessor::placeEvent(RecordedEvent& event, bool mayStartTake)
{
    drainPendingEvents(false, drainBudget);
    if (pendingEvents.empty() && applyTakeRule(event, mayStartTake, blockNumber, false))
        return;
    // The reserve ran dry, or events still wait: this one waits behind them, in order. The
    // queue grows by prepared segments, and by one of its own when even those are gone.
    if (queueEvent(event, mayStartTake))
        return;
    // Out of memory for the queue: the take grows here instead, whatever that costs.
    size_t everything = SIZE_MAX;
    drainPendingEvents(true, everything);
    applyTakeRule(event, mayStartTake, blockNumber, true);
}

bool WrenfoldProcessor::queueEvent(RecordedEvent& event, bool mayStartTake)
{
    if (!pendingEvents.push(event, mayStartTake, blockNumber, true))
        return false;
    eventsWaiting.store(true, std::memory_order_release);
    if (pendingEvents.takeOfferRequest())
        storageKeeper->wake();
    return true;
}

bool WrenfoldProcessor::holdStore(bool letWaitersIn)
{
    if (storeLock.owns_lock())
        return true;
    // Another thread waits: let it in, unless that has made many events wait already (a
    // waiter that lost its processor would otherwise use up the queue's prepared room).
    if (letWaitersIn && storeWaiters.any() && pendingEvents.size() < kMostDeferredEvents)
        return false;
    return storeLock.try_lock();
}

void WrenfoldProcessor::releaseStore()
{
    if (!storeLock.owns_lock())
        return;
    const bool wanted = takeStore->reserve().takeRefillRequest();
    storeLock.unlock();
    if (wanted)
        storageKeeper->wake();
}

void WrenfoldProcessor::tryDrainPendingEvents(bool mayAllocate)
{
    // Where the whole queue is to go in, waiters are not let in first: what is about to be
    // reported must hold everything, if the store is free at all.
    size_t everything = SIZE_MAX;
    if (!pendingEvents.empty() && holdStore(!mayAllocate))
        drainPendingEvents(mayAllocate, mayAllocate ? everything : drainBudget);
    releaseStore();
}

void WrenfoldProcessor::flushPendingEvents()
{
    // Only while process is not running: the queue is the audio thread's otherwise, and
    // waiting for a reader here is fine.
    bool wanted = false;
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        size_t everything = SIZE_MAX;
        drainPendingEvents(true, everything);
        pendingEvents.trim();
        wanted = takeStore->reserve().takeRefillRequest();
    }
    if (wanted)
        storageKeeper->wake();
}

void WrenfoldProcessor::drainPendingEvents(bool mayAllocate, size_t& budget)
{
    if (pendingEvents.empty())
        return;
    for (; budget > 0 && !pendingEvents.empty(); --budget)
    {
        auto& entry = pendingEvents.front();
        if (!applyTakeRule(entry.event, entry.mayStartTake, entry.block, mayAllocate))
            break;
        pendingEvents.pop();
    }
    eventsWaiting.store(!pendingEvents.empty(), std::memory_order_release);
}

bool WrenfoldProcessor::applyTakeRule(RecordedEvent& event, bool mayStartTake, uint64_t block,
                                      bool mayAllocate)
{
    const Take& current = takeStore->take(0);
    const bool empty = current.startTime == 0;
    bool earlierHaveEvents = earlierBlocksHaveEvents;
    int64_t earlierLastPos = earlierBlocksLastPos;
    if (block != placingBlock)
    {
        earlierHaveEvents = !empty && !current.events.empty();
        earlierLastPos = earlierHaveEvents ? current.events.back().samplePos : 0;
    }
    // Equal positions stay in the take; only one earlier than the blocks before means the
    // host went back.
    const bool wentBack = !empty && mayStartTake && earlierHaveEvents && event.samplePos < earlierLastPos;
    const size_t borrowed = event.bytes.isBorrowed() ? event.bytes.size() : 0;
    // Without the keeper nothing would refill the reserve, and a bulk dump longer than any
    // prepared block gets one of its own anyway: there is no point waiting then.
    if (!mayAllocate && !takeStore->canGrowWithoutAllocating(empty || wentBack, borrowed)
        && storageKeeper->running() && borrowed <= TakeEvents::ByteBlock::kBytes)
    {
        takeStore->reserve().requestRefill();
        return false;
    }
    placingBlock = block;
    earlierBlocksHaveEvents = earlierHaveEvents;
    earlierBlocksLastPos = earlierLastPos;
    if (empty || wentBack)
    {
        beginTake(wentBack, event.tempo);
        earlierBlocksHaveEvents = false;
    }
    takeStore->append(takeStore->take(0), std::move(event));
    return true;
}

void WrenfoldProcessor::beginTake(bool pushOthersDown, double startTempo)
{
    if (pushOthersDown)
    {
        takeStore->pushDown();
        ++pushDownCount;
    }
    Take& take = takeStore->startTake(0);
    writePitchBendRangePreamble(take);
    // The start-of-take messages carry the tempo of the block the starting event came in,
    // also when that event had to wait for the store and this runs in a later block.
    for (auto& opening : take.events)
        opening.tempo = startTempo;
}

void WrenfoldProcessor::writePitchBendRangePreamble(Take& take)
{
    appendPreambleMessage(take, 0x65, 0x00);  // registered parameter 0,
    appendPreambleMessage(take, 0x64, 0x00);  // pitch-bend sensitivity:
    appendPreambleMessage(take, 0x06, 0x30);  // 48 semitones
    appendPreambleMessage(take, 0x26, 0x00);  // and 0 cents;
    appendPreambleMessage(take, 0x65, 0x7F);  // then the null parameter, so later data entries
    appendPreambleMessage(take, 0x64, 0x7F);  // change nothing
}

void WrenfoldProcessor::appendPreambleMessage(Take& take, uint8_t controller, uint8_t value)
{
    takeStore->append(take, RecordedEvent{{0xB0, controller, value}, 0, tempo, 0.0});
}

void WrenfoldProcessor::sendBinary(const char* messageId, const char* key, const void* data, size_t size)
{
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(messageId);
    // Some hosts copy from the pointer even for an empty attribute: never hand them null.
    static const uint8_t kNoBytes = 0;
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setBinary(key, size ? data : &kNoBytes, static_cast<uint32>(size));
    sendMessage(message);
}

void WrenfoldProcessor::sendNotesInfo(const uint8_t* flags)
{
    sendBinary(kMsgNotesInfo, kAttrNotesInfo, flags, kNoteCount);
}

void WrenfoldProcessor::sendSummaryUpdate(const std::vector<TakeSummary>& rows)
{
    serializeSummaries(rows, summaryPayload);
    sendBinary(kMsgSummaryUpdate, kAttrSummaryData, summaryPayload.data(), summaryPayload.size());
}

void WrenfoldProcessor::sendTakeData(const std::vector<uint8_t>& serializedTake)
{
    sendBinary(kMsgRecResponse, kAttrResponseData, serializedTake.data(), serializedTake.size());
}

void WrenfoldProcessor::saveTakeAsMidiFile(Take take, const std::string& path)
{
    Platform::writeFileBytes(path, TakeStore::writeMidiFile(take.events));
}

template <typename Visit>
bool WrenfoldProcessor::readTakeInSlices(int64_t startTime, Visit&& visit)
{
    // Events are only ever appended to a take, and a take only moves down one slot at a
    // time, so the slice boundaries fixed at the first hold describe the take exactly as it
    // was then: the read sees the store as it was before or after each write, never during.
    size_t total = 0;
    size_t next = 0;
    size_t slot = 0;
    uint64_t pushesAtStart = 0;
    bool giveWay = true;
    for (bool first = true;; first = false)
    {
        {
            std::unique_lock<std::mutex> lock(storeMutex, std::defer_lock);
            storeWaiters.lock(lock);
            const Take* take = nullptr;
            if (first)
            {
                take = takeStore->findTake(startTime);
                if (!take)
                    return false;
                slot = static_cast<size_t>(take - &takeStore->take(0));
                pushesAtStart = pushDownCount;
                total = take->events.size();
            }
            else
            {
                const uint64_t moved = pushDownCount - pushesAtStart;
                if (moved >= static_cast<uint64_t>(takeStore->getSlotCount()) - slot)
                    return false;  // it fell out of the store meanwhile
                take = &takeStore->take(static_cast<int32_t>(slot + moved));
            }
            const size_t end = std::min(total, next + kEventsPerSlice);
            visit(*take, next, end, total);
            next = end;
            if (next >= total)
                return true;
        }
        if (giveWay)
            giveWay = giveWayToAudioThread();
    }
}

bool WrenfoldProcessor::giveWayToAudioThread()
{
    // Events that waited for this reader go into the take at the audio thread's next try.
    // False when the audio thread did not come (processing is off): no use waiting again.
    const auto until = std::chrono::steady_clock::now() + kGiveWayLimit;
    while (eventsWaiting.load(std::memory_order_acquire))
    {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

bool WrenfoldProcessor::copyStoredTake(int64_t startTime, Take& out)
{
    return readTakeInSlices(startTime, [&out](const Take& take, size_t begin, size_t end, size_t total) {
        if (begin == 0)
        {
            out.startTime = take.startTime;
            out.sampleRate = take.sampleRate;
            out.events.clear();
            out.events.reserve(total);
        }
        for (size_t i = begin; i < end; ++i)
            out.events.push_back(take.events[i]);
    });
}

bool WrenfoldProcessor::serializeStoredTake(int64_t startTime, std::vector<uint8_t>& out)
{
    return readTakeInSlices(startTime, [&out](const Take& take, size_t begin, size_t end, size_t total) {
        if (begin == 0)
        {
            out.clear();
            out.reserve(kTakeHeaderSize + total * (kEventRecordSize + 3));
            appendTakeHeader(take, static_cast<uint32_t>(total), out);
        }
        for (size_t i = begin; i < end; ++i)
            appendEventRecord(take.events[i], out);
    });
}

tresult PLUGIN_API WrenfoldProcessor::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;

    const char* id = message->getMessageID();
    IAttributeList* attributes = message->getAttributes();
    if (sameId(id, kMsgSummarySave) && attributes)
    {
        int64 startTime = 0;
        const void* pathData = nullptr;
        uint32 pathSize = 0;
        if (attributes->getInt(kAttrStartTime, startTime) == kResultOk
            && attributes->getBinary(kAttrFileLocation, pathData, pathSize) == kResultOk
            && (pathData || pathSize == 0))
        {
            const std::string path(static_cast<const char*>(pathData), pathSize);
            // The file is written from a copy, with the store free for the audio thread.
            Take copy;
            if (copyStoredTake(startTime, copy))
                saveTakeAsMidiFile(std::move(copy), path);
        }
    }
    else if (sameId(id, kMsgRecRequest) && attributes)
    {
        int64 startTime = 0;
        if (attributes->getInt(kAttrStartTime, startTime) == kResultOk)
        {
            // Serialised straight from the store, sent without holding it.
            std::vector<uint8_t> payload;
            if (serializeStoredTake(startTime, payload))
                sendTakeData(payload);
        }
    }

    // The base reads the "Text" attribute of a text message without checking that the
    // message has attributes at all.
    if (sameId(id, "TextMessage") && !attributes)
        return kResultFalse;
    return Component::notify(message);
}

}  // namespace Dravlin
