#pragma once

#include "analysis/note_state.h"
#include "recording/take_store.h"
#include "sdk/audio_effect.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Dravlin {

// The audio processor: records the MIDI that arrives while the transport plays into the
// take store and passes audio and events through unchanged.
class WrenfoldProcessor : public Steinberg::Vst::AudioEffect
{
public:
    WrenfoldProcessor();
    ~WrenfoldProcessor() override;

    static Steinberg::FUnknown* createInstance(void*);

    // UI thread
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE;

    // audio thread
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;

private:
    double tempo = 0.0;
    double projectTimeMusic = 0.0;
    float sampleRate = 0.0f;
    // Written by setState (UI thread) and by parameter changes (audio thread): whole loads
    // and stores only.
    std::atomic<bool> bypass{false};
    std::atomic<float> mainMode{0.0f};
    bool playing = false;
    int64_t projectTimeSamples = 0;
    std::unique_ptr<NoteState> noteState;
    std::unique_ptr<TakeStore> takeStore;
    std::unordered_map<int32_t, int16_t> noteChannels;  // note id -> MIDI channel
};

} // namespace Dravlin
