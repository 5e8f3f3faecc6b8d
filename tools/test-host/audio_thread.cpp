#include "tools/test-host/audio_thread.h"

#include "tools/host/process_data_builder.h"

#include <chrono>

namespace Dravlin::TestHost {

namespace {

using Steinberg::int16;
using Steinberg::int32;
using Steinberg::int64;

constexpr int kChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
constexpr double kTempo = 120;

}  // namespace

AudioThread::AudioThread(PluginInstance& instance)
: instance(instance)
{
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::start()
{
    if (running.exchange(true))
        return;
    thread = std::thread([this] { run(); });
}

void AudioThread::stop()
{
    running = false;
    if (thread.joinable())
        thread.join();
}

void AudioThread::run()
{
    using Clock = std::chrono::steady_clock;
    const int32 blockSize = PluginInstance::kBlockSize;
    const double rate = PluginInstance::kSampleRate;
    const auto samplesPerBeat = static_cast<int64>(rate * 60 / kTempo);
    const auto holdSamples = samplesPerBeat * 4 / 5;
    const auto blockTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(blockSize / rate));

    Testing::ProcessDataBuilder block(blockSize);
    block.setSampleRate(rate).setTempo(kTempo).setPlaying(true).setNumSamples(blockSize);
    int64 position = 0;
    auto deadline = Clock::now();
    while (running)
    {
        for (const auto& [id, value] : instance.takeEdits())
            block.inputParameterChanges().addPoint(id, 0, value);
        // Notes whose start or end falls into this block.
        for (int64 sample = position; sample < position + blockSize; ++sample)
        {
            const int64 inBeat = sample % samplesPerBeat;
            if (inBeat != 0 && inBeat != holdSamples)
                continue;
            const auto beat = static_cast<size_t>((sample / samplesPerBeat) % 4);
            const auto offset = static_cast<int32>(sample - position);
            for (const int pitch : kChords[beat])
            {
                if (inBeat == 0)
                    block.inputEvents().add(Testing::makeNoteOn(offset, static_cast<int16>(pitch), 0.8f));
                else
                    block.inputEvents().add(Testing::makeNoteOff(offset, static_cast<int16>(pitch)));
            }
        }
        instance.processor()->process(block.data());
        ++processed;
        block.nextBlock();
        position += blockSize;
        deadline += blockTime;
        std::this_thread::sleep_until(deadline);
    }
}

}  // namespace Dravlin::TestHost
