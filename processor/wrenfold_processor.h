#pragma once

#include "analysis/note_state.h"
#include "processor/note_channel_table.h"
#include "recording/pending_events.h"
#include "recording/storage_keeper.h"
#include "recording/store_waiters.h"
#include "recording/take_store.h"
#include "sdk/audio_effect.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dravlin {

// The audio processor: records the MIDI that arrives while the transport plays into the
// take store and passes audio and events through unchanged.
class WrenfoldProcessor : public Steinberg::Vst::AudioEffect
{
public:
    WrenfoldProcessor();
    ~WrenfoldProcessor() override;

    static Steinberg::FUnknown* createInstance(void*);

    // UI thread (wrenfold_processor.cpp)
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE;

    // audio thread (process_block.cpp)
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;

    // the thread on which the host delivers the controller's messages (processor_messages.cpp)
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

private:
    friend class ProcessorTestAccess;  // tests only: holds the store, looks at the reserve

    // audio thread: the phases of one block (process_block.cpp)
    void readProcessContext(const Steinberg::Vst::ProcessContext* context);
    void handleParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    // True when a note on or note off came (never in a bypassed block or one without lists).
    bool handleEvents(Steinberg::Vst::IEventList* input, Steinberg::Vst::IEventList* output);
    static void forwardEvents(Steinberg::Vst::IEventList& input, Steinberg::Vst::IEventList& output);
    void sendEndOfBlockMessages(bool notesChanged);

    // audio thread: conversion to raw MIDI, stamped with the block's position. The bytes
    // of a data event are borrowed from the host's event until the take rule stores them.
    // (event_conversion.cpp)
    void eventToMidiBytes(const Steinberg::Vst::Event& event, int64_t projectSamples, double projectMusic,
                          RecordedEvent& out);
    void stamp(int32_t sampleOffset, int64_t projectSamples, double projectMusic, RecordedEvent& out) const;

    // audio thread: a recorded event into the store, or into the queue while another
    // thread holds the store (event_placement.cpp)
    void appendToCurrentTake(RecordedEvent& event, bool mayStartTake);
    void placeEvent(RecordedEvent& event, bool mayStartTake);
    // False only when the queue cannot grow (out of memory).
    bool queueEvent(RecordedEvent& event, bool mayStartTake);
    // Places what waits if the store is free, and lets go of the store in any case. Where
    // the take may grow the whole queue goes in; otherwise what the block's budget allows.
    void tryDrainPendingEvents(bool mayAllocate);
    // In order, at most `budget` events (counted down), stopping where the take would need
    // storage the reserve lacks and allocating is not allowed.
    void drainPendingEvents(bool mayAllocate, size_t& budget);

    // audio thread: the store is taken at the first event of a phase that records, if no
    // other thread has it, and kept until releaseStore, so that one try and one wake of
    // the keeper serve the whole phase. Never held while a message is sent. With
    // letWaitersIn, not even tried while another thread waits for it.
    bool holdStore(bool letWaitersIn);
    void releaseStore();

    // UI thread, while processing is off: everything still waiting goes into its take.
    void flushPendingEvents();

    // under the store lock: the take rule and the start-of-take messages (take_rule.cpp)
    // False, leaving the event alone, when it would need storage that the reserve lacks
    // and allocating is not allowed (the keeper runs and the event can still wait). `block`
    // is the process call the event arrived in.
    bool applyTakeRule(RecordedEvent& event, bool mayStartTake, uint64_t block, bool mayAllocate);
    void beginTake(bool pushOthersDown, double startTempo);
    void writePitchBendRangePreamble(Take& take);
    void appendPreambleMessage(Take& take, uint8_t controller, uint8_t value);

    // senders (audio thread, and the message thread for the take data); nothing is
    // reported when a message cannot be allocated or delivered (processor_messages.cpp)
    void sendNotesInfo(const uint8_t* flags);
    void sendSummaryUpdate(const std::vector<TakeSummary>& rows);
    void sendTakeData(const std::vector<uint8_t>& serializedTake);
    void sendBinary(const char* messageId, const char* key, const void* data, size_t size);

    void saveTakeAsMidiFile(Take take, const std::string& path);

    // message thread: a stored take read slice by slice, each slice under the store lock,
    // so that the audio thread is never kept from the store for long. `visit` gets the
    // take, the slice [begin, end) and the take's event count when the read began.
    // (stored_take_reads.cpp)
    template <typename Visit>
    bool readTakeInSlices(int64_t startTime, Visit&& visit);
    bool copyStoredTake(int64_t startTime, Take& out);
    bool serializeStoredTake(int64_t startTime, std::vector<uint8_t>& out);
    bool giveWayToAudioThread();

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
    NoteChannelTable noteChannels;

    // Keeps the message handler's reads of the take store, and the storage keeper, apart
    // from the audio thread's writes. The audio thread only ever try-locks it (storeLock);
    // what it cannot write at once waits, in order, in pendingEvents.
    std::mutex storeMutex;
    std::unique_lock<std::mutex> storeLock{storeMutex, std::defer_lock};  // audio thread
    StoreWaiters storeWaiters;  // readers and the keeper, while they wait for storeMutex
    PendingEvents pendingEvents;
    size_t drainBudget = 0;    // audio thread: waiting events this block may still place
    uint64_t blockNumber = 0;  // audio thread: process calls so far
    // Under storeMutex: the block whose events were placed last, and the position of the
    // current take's last event from the blocks before it (none when the take began in
    // that block). A host delivers a block's mapping points before its events and lane by
    // lane, so only a position before the earlier blocks' events means it went back.
    uint64_t placingBlock = 0;
    bool earlierBlocksHaveEvents = false;
    int64_t earlierBlocksLastPos = 0;
    // The end-of-block rows and their payload, built in place block after block (audio thread).
    std::vector<TakeSummary> summaryRows;
    std::vector<uint8_t> summaryPayload;
    std::atomic<bool> eventsWaiting{false};  // pendingEvents holds events (a hint to readers)
    uint64_t pushDownCount = 0;              // takes moved down so far; under storeMutex
    // Runs while the processor is active: grows the current take ahead of need and frees
    // the takes that drop out, off the audio thread.
    std::unique_ptr<StorageKeeper> storageKeeper;
};

}  // namespace Dravlin
