#include "processor/audio_pass_through.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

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

void passThroughAudio(ProcessData& data)
{
    if (data.symbolicSampleSize == kSample64)
        passThroughBuses<Sample64>(data, [](AudioBusBuffers& b) { return b.channelBuffers64; });
    else if (data.symbolicSampleSize == kSample32)
        passThroughBuses<Sample32>(data, [](AudioBusBuffers& b) { return b.channelBuffers32; });
}

}  // namespace Dravlin
