// Audio thread: one process call, as a list of phases.

#include "processor/wrenfold_processor.h"

#include "processor/audio_pass_through.h"
#include "processor/midi_conversion.h"
#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

// Events that waited which one block places at most, besides its own: after a long wait
// the backlog goes in over a few blocks rather than all in one.
constexpr size_t kDrainedPerBlock = 2048;

// The velocity that decides whether a note counts as held: x127, truncated, kept in a
// byte. Values far outside 0..1 (or NaN) must not reach an out-of-range conversion.
uint8_t heldVelocity(float velocity)
{
    const float scaled = velocity * 127.0f;
    if (!(scaled > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(scaled, 127.0f));
}

}  // namespace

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

}  // namespace Dravlin
