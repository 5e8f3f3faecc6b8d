#include "sdk/audio_effect.h"

namespace Steinberg::Vst {

namespace {

template <typename BusT>
BusT* busAt(BusList& list, int32 index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return FCast<BusT>(list.at(static_cast<size_t>(index)).get());
}

template <typename BusT, typename... Args>
BusT* appendBus(BusList& list, Args&&... args)
{
    auto* bus = new BusT(std::forward<Args>(args)...);
    list.push_back(IPtr<Vst::Bus>(bus, false));  // the list holds the only reference
    return bus;
}

}  // namespace

AudioEffect::AudioEffect()
{
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

AudioBus* AudioEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
    return appendBus<AudioBus>(audioInputs, name, busType, flags, arr);
}

AudioBus* AudioEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
    return appendBus<AudioBus>(audioOutputs, name, busType, flags, arr);
}

EventBus* AudioEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return appendBus<EventBus>(eventInputs, name, busType, flags, channels);
}

EventBus* AudioEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return appendBus<EventBus>(eventOutputs, name, busType, flags, channels);
}

AudioBus* AudioEffect::getAudioInput(int32 index)
{
    return busAt<AudioBus>(audioInputs, index);
}
AudioBus* AudioEffect::getAudioOutput(int32 index)
{
    return busAt<AudioBus>(audioOutputs, index);
}

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || static_cast<size_t>(numIns) > audioInputs.size()
        || static_cast<size_t>(numOuts) > audioOutputs.size())
        return kResultFalse;
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;

    for (int32 i = 0; i < numIns; ++i)
        if (auto* bus = getAudioInput(i))
            bus->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        if (auto* bus = getAudioOutput(i))
            bus->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    BusList* list = getBusList(kAudio, dir);
    if (!list)
        return kInvalidArgument;
    if (index < 0 || static_cast<size_t>(index) >= list->size())
        return kInvalidArgument;
    if (auto* bus = busAt<AudioBus>(*list, index))
    {
        arr = bus->getArrangement();
        return kResultTrue;
    }
    return kResultFalse;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup)
{
    processSetup.processMode = setup.processMode;
    processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
    processSetup.sampleRate = setup.sampleRate;
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup.symbolicSampleSize = setup.symbolicSampleSize;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing(TBool)
{
    return kNotImplemented;
}

tresult PLUGIN_API AudioEffect::process(ProcessData&)
{
    return kNotImplemented;
}

}  // namespace Steinberg::Vst
