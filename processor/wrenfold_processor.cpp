// The processor outside its blocks: construction, buses, set-up, activation and the state
// saved with the project (UI thread).

#include "processor/wrenfold_processor.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/ibstream.h"
#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "shared processor flags must not lock on the audio thread");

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

}  // namespace Dravlin
