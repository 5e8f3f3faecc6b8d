#pragma once

// The processor driven on a thread of its own at real time: blocks of 256 samples at
// 48 kHz with a rolling transport at 120 BPM, and a generated pattern of chords, one a beat
// (C, A minor, F, G), each held for most of its beat.

#include "tools/host/plugin_instance.h"

#include <atomic>
#include <thread>

namespace Dravlin::TestHost {

using Testing::PluginInstance;

class AudioThread
{
public:
    explicit AudioThread(PluginInstance& instance);
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    void start();
    void stop();
    uint64_t blocks() const { return processed.load(); }

private:
    void run();

    PluginInstance& instance;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<uint64_t> processed{0};
};

}  // namespace Dravlin::TestHost
