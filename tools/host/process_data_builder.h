#pragma once

// Everything a host hands to IAudioProcessor::process for one block, owned in one place:
// a stereo input and output bus with 32- and 64-bit buffers, the process context, the event
// lists and the parameter changes. data() points into this object, so it is neither copied
// nor moved.

#include "tools/host/event_list.h"
#include "tools/host/parameter_changes.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <vector>

namespace Dravlin::Testing {

using Steinberg::int64;
using Steinberg::Vst::AudioBusBuffers;
using Steinberg::Vst::ProcessContext;
using Steinberg::Vst::ProcessData;
using Steinberg::Vst::Sample32;
using Steinberg::Vst::Sample64;

class ProcessDataBuilder
{
public:
    static constexpr int32 kChannels = 2;

    // maxSamples is the capacity of every channel buffer and the block's first sample count.
    // The context starts stopped at position 0, 44100 Hz, 120 BPM, tempo and musical time valid.
    explicit ProcessDataBuilder(int32 maxSamples = 512, int32 symbolicSampleSize = Steinberg::Vst::kSample32);
    ProcessDataBuilder(const ProcessDataBuilder&) = delete;
    ProcessDataBuilder& operator=(const ProcessDataBuilder&) = delete;

    ProcessData& data() { return data_; }

    // Audio. Buffers start as zeros; the bus pointers follow the sample size.
    ProcessDataBuilder& setSampleSize(int32 symbolicSampleSize);
    ProcessDataBuilder& setNumSamples(int32 numSamples);  // clamped to 0..maxSamples
    // Output channel pointers equal the input ones, as a host processing in place gives them.
    ProcessDataBuilder& setProcessInPlace(bool inPlace);
    // 0 or 1 bus on each side.
    ProcessDataBuilder& setAudioBusCount(int32 inputs, int32 outputs);
    Sample32* input32(int32 channel) { return in32_[channelIndex(channel)].data(); }
    Sample32* output32(int32 channel) { return out32_[channelIndex(channel)].data(); }
    Sample64* input64(int32 channel) { return in64_[channelIndex(channel)].data(); }
    Sample64* output64(int32 channel) { return out64_[channelIndex(channel)].data(); }
    // The buses themselves, to change channel counts, silence flags or single pointers;
    // setSampleSize and setProcessInPlace point every channel at its buffer again.
    AudioBusBuffers& inputBus() { return inputBus_; }
    AudioBusBuffers& outputBus() { return outputBus_; }

    // Process context.
    ProcessContext& context() { return context_; }
    ProcessDataBuilder& setPlaying(bool playing);
    ProcessDataBuilder& setRecording(bool recording);
    ProcessDataBuilder& setTempo(double bpm);                  // also sets kTempoValid
    ProcessDataBuilder& setProjectTimeMusic(double quarters);  // also sets kProjectTimeMusicValid
    ProcessDataBuilder& setProjectTimeSamples(int64 samples);
    ProcessDataBuilder& setSampleRate(double sampleRate);
    ProcessDataBuilder& setStateFlag(Steinberg::uint32 flag, bool on);
    ProcessDataBuilder& setStateFlags(Steinberg::uint32 flags);

    // Events and parameter changes.
    EventList& inputEvents() { return inputEvents_; }
    EventList& outputEvents() { return outputEvents_; }
    ParameterChanges& inputParameterChanges() { return inputChanges_; }
    ParameterChanges& outputParameterChanges() { return outputChanges_; }

    // Without one of these the block carries a null pointer in its place.
    ProcessDataBuilder& setHasInputEvents(bool has);
    ProcessDataBuilder& setHasOutputEvents(bool has);
    ProcessDataBuilder& setHasInputParameterChanges(bool has);
    ProcessDataBuilder& setHasOutputParameterChanges(bool has);
    ProcessDataBuilder& setHasContext(bool has);

    // Moves on to the following block: empties the event lists and parameter changes, clears
    // the output silence flags and advances the project time by the block's samples (and its
    // quarter notes when the tempo and sample rate are known).
    ProcessDataBuilder& nextBlock();

private:
    size_t channelIndex(int32 channel) const;
    void pointBuses();

    int32 maxSamples_;
    bool inPlace_ = false;
    std::array<std::vector<Sample32>, kChannels> in32_, out32_;
    std::array<std::vector<Sample64>, kChannels> in64_, out64_;
    std::array<Sample32*, kChannels> inPtr32_{}, outPtr32_{};
    std::array<Sample64*, kChannels> inPtr64_{}, outPtr64_{};
    AudioBusBuffers inputBus_;
    AudioBusBuffers outputBus_;
    ProcessContext context_{};
    EventList inputEvents_;
    EventList outputEvents_;
    ParameterChanges inputChanges_;
    ParameterChanges outputChanges_;
    ProcessData data_;
};

}  // namespace Dravlin::Testing
