/*
 * Builds the ProcessData that a test passes to an audio processor and keeps everything it points
 * to as members. The constructor sets up a realtime block with one input and one output bus, and
 * chained setters then change single aspects or withhold a part by nulling its pointer.
 * nextBlock() empties the event and parameter lists and moves the transport on, so a test fills in
 * a block's input after that call, not before. The builder must outlive any use of the data.
 */
#include "tools/host/process_data_builder.h"

#include <algorithm>
#include <cstdlib>

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

// A negative maximum becomes 0, which also gives the clamp in setNumSamples() a valid range.
ProcessDataBuilder::ProcessDataBuilder(int32 maxSamples, int32 symbolicSampleSize)
: maxSamples_(std::max<int32>(maxSamples, 0))
{
    const auto n = static_cast<size_t>(maxSamples_);
    for (int32 c = 0; c < kChannels; ++c)
    {
        const size_t i = static_cast<size_t>(c);
        in32_[i].assign(n, 0.f);
        out32_[i].assign(n, 0.f);
        in64_[i].assign(n, 0.0);
        out64_[i].assign(n, 0.0);
    }

    inputBus_.numChannels = kChannels;
    outputBus_.numChannels = kChannels;

    context_.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
    context_.sampleRate = 44100.0;
    context_.tempo = 120.0;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;

    data_.processMode = kRealtime;
    data_.symbolicSampleSize = symbolicSampleSize;
    data_.numSamples = maxSamples_;
    data_.numInputs = 1;
    data_.numOutputs = 1;
    data_.inputs = &inputBus_;
    data_.outputs = &outputBus_;
    data_.inputParameterChanges = &inputChanges_;
    data_.outputParameterChanges = &outputChanges_;
    data_.inputEvents = &inputEvents_;
    data_.outputEvents = &outputEvents_;
    data_.processContext = &context_;
    // Comes last because it reads the sample size stored above.
    pointBuses();
}

size_t ProcessDataBuilder::channelIndex(int32 channel) const
{
    // A wrong channel is a fault in the test itself.
    if (channel < 0 || channel >= kChannels)
        std::abort();
    return static_cast<size_t>(channel);
}

// Must run again whenever the sample size or the in-place choice changes, since the buses hold
// plain pointers chosen from both.
void ProcessDataBuilder::pointBuses()
{
    for (size_t i = 0; i < static_cast<size_t>(kChannels); ++i)
    {
        inPtr32_[i] = in32_[i].data();
        inPtr64_[i] = in64_[i].data();
        // In place, the output channels are the input buffers themselves, so processing overwrites
        // the input and the separate output buffers stay untouched.
        outPtr32_[i] = inPlace_ ? in32_[i].data() : out32_[i].data();
        outPtr64_[i] = inPlace_ ? in64_[i].data() : out64_[i].data();
    }
    // The 32 and 64 bit pointers share storage in the bus struct, so only the one that matches the
    // sample size is written.
    if (data_.symbolicSampleSize == kSample64)
    {
        inputBus_.channelBuffers64 = inPtr64_.data();
        outputBus_.channelBuffers64 = outPtr64_.data();
    }
    else
    {
        inputBus_.channelBuffers32 = inPtr32_.data();
        outputBus_.channelBuffers32 = outPtr32_.data();
    }
}

ProcessDataBuilder& ProcessDataBuilder::setSampleSize(int32 symbolicSampleSize)
{
    data_.symbolicSampleSize = symbolicSampleSize;
    pointBuses();
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setNumSamples(int32 numSamples)
{
    // The buffers keep their full length: with a maximum of 256, asking for 300 gives 256 and
    // asking for 64 uses just the first 64 samples.
    data_.numSamples = std::clamp<int32>(numSamples, 0, maxSamples_);
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setProcessInPlace(bool inPlace)
{
    inPlace_ = inPlace;
    pointBuses();
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setAudioBusCount(int32 inputs, int32 outputs)
{
    data_.numInputs = std::clamp<int32>(inputs, 0, 1);
    data_.numOutputs = std::clamp<int32>(outputs, 0, 1);
    // A bus count of 0 comes with a null pointer, so a processor that ignores the count fails at
    // once.
    data_.inputs = data_.numInputs > 0 ? &inputBus_ : nullptr;
    data_.outputs = data_.numOutputs > 0 ? &outputBus_ : nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setStateFlag(uint32 flag, bool on)
{
    context_.state = on ? (context_.state | flag) : (context_.state & ~flag);
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setStateFlags(uint32 flags)
{
    // Replaces the whole state, including the tempo and music position flags that the constructor
    // raised.
    context_.state = flags;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setPlaying(bool playing)
{
    return setStateFlag(ProcessContext::kPlaying, playing);
}

ProcessDataBuilder& ProcessDataBuilder::setRecording(bool recording)
{
    return setStateFlag(ProcessContext::kRecording, recording);
}

ProcessDataBuilder& ProcessDataBuilder::setTempo(double bpm)
{
    context_.tempo = bpm;
    // Setting a value also marks it valid. To offer a tempo that the processor must ignore, clear
    // the flag after this call.
    return setStateFlag(ProcessContext::kTempoValid, true);
}

ProcessDataBuilder& ProcessDataBuilder::setProjectTimeMusic(double quarters)
{
    context_.projectTimeMusic = quarters;
    return setStateFlag(ProcessContext::kProjectTimeMusicValid, true);
}

ProcessDataBuilder& ProcessDataBuilder::setProjectTimeSamples(int64 samples)
{
    context_.projectTimeSamples = samples;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setSampleRate(double sampleRate)
{
    context_.sampleRate = sampleRate;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setHasInputEvents(bool has)
{
    // Withholding the list keeps its contents, so turning it on again within the same block brings
    // the events back.
    data_.inputEvents = has ? &inputEvents_ : nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setHasOutputEvents(bool has)
{
    data_.outputEvents = has ? &outputEvents_ : nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setHasInputParameterChanges(bool has)
{
    data_.inputParameterChanges = has ? &inputChanges_ : nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setHasOutputParameterChanges(bool has)
{
    data_.outputParameterChanges = has ? &outputChanges_ : nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::setHasContext(bool has)
{
    data_.processContext = has ? &context_ : nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::nextBlock()
{
    inputEvents_.clear();
    outputEvents_.clear();
    inputChanges_.clear();
    outputChanges_.clear();
    outputBus_.silenceFlags = 0;

    // Moves by the current block length whether or not the transport is playing, and also while
    // the context is withheld.
    context_.projectTimeSamples += data_.numSamples;
    const bool tempoKnown = (context_.state & ProcessContext::kTempoValid) != 0;
    // Samples become seconds and then quarter notes: 22050 samples at 44100 Hz and 120 bpm are 0.5
    // s, or 1 quarter. Without a valid tempo or a positive rate the music position stands still
    // while the sample position still moves.
    if (tempoKnown && context_.sampleRate > 0.0)
        context_.projectTimeMusic += data_.numSamples / context_.sampleRate * context_.tempo / 60.0;
    return *this;
}

}  // namespace Dravlin::Testing
