/*
 * Holds events for a plug-in to read through the SDK's event list interface, and builds the events
 * that go in. addEvent and addData both end in add, which takes its own copy of a data event's
 * bytes, so the pointers that getEvent hands out last until clear or the end of the list. The make
 * functions start from the zeroed event of makeEvent and fill the body that belongs to the type.
 */
#include "tools/host/event_list.h"

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Supplies the reference counting and queryInterface; FUNKNOWN_CTOR starts the count at one for
// the creator.
IMPLEMENT_FUNKNOWN_METHODS(EventList, IEventList, IEventList::iid)

EventList::EventList(){FUNKNOWN_CTOR}

EventList::~EventList(){FUNKNOWN_DTOR}

int32 PLUGIN_API EventList::getEventCount()
{
    return static_cast<int32>(events_.size());
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    // The range is checked first, so an index marked to fail but past the end still gives
    // kInvalidArgument.
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    // A refused event still counts in getEventCount, and e is left untouched, so the reader has to
    // look at the result.
    if (failingIndices_.count(index) != 0)
        return kResultFalse;
    e = events_[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    add(e);
    return kResultOk;
}

EventList& EventList::add(const Event& e)
{
    events_.push_back(e);
    // Only the stored copy is pointed at the list's bytes; the caller's event keeps its own
    // pointer.
    Event& stored = events_.back();
    // A null pointer with a size is kept as it came: the processor has to cope with it.
    if (stored.type == Event::kDataEvent && stored.data.bytes != nullptr && stored.data.size > 0)
    {
        const uint8* from = stored.data.bytes;
        // A deque does not move its elements when it grows at the end, so the pointers stored for
        // earlier events stay good.
        dataBytes_.emplace_back(from, from + stored.data.size);
        stored.data.bytes = dataBytes_.back().data();
    }
    return *this;
}

EventList& EventList::addData(int32 sampleOffset, const std::vector<uint8_t>& bytes, uint32 type)
{
    // An empty vector gives size 0, for which add copies nothing.
    return add(makeData(sampleOffset, bytes.data(), static_cast<uint32>(bytes.size()), type));
}

void EventList::failGetEventAt(int32 index)
{
    // Marks a position, not an event: it may be set before that event is added, and it applies
    // again to whatever fills the position after clear.
    failingIndices_.insert(index);
}

void EventList::clear()
{
    events_.clear();
    // Events that were copied out by getEvent point into these bytes, so their data pointers end
    // here too.
    dataBytes_.clear();
}

Event makeEvent(uint16 type, int32 sampleOffset)
{
    Event e{};
    e.type = type;
    e.sampleOffset = sampleOffset;
    return e;
}

Event makeNoteOn(int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId, float tuning)
{
    // Readers pick the body by the type, so the type set here and the member filled below must
    // match.
    Event e = makeEvent(Event::kNoteOnEvent, sampleOffset);
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
    e.noteOn.noteId = noteId;
    e.noteOn.tuning = tuning;
    return e;
}

Event makeNoteOff(int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId, float tuning)
{
    Event e = makeEvent(Event::kNoteOffEvent, sampleOffset);
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = noteId;
    e.noteOff.tuning = tuning;
    return e;
}

Event makePolyPressure(int32 sampleOffset, int16 pitch, float pressure, int16 channel, int32 noteId)
{
    Event e = makeEvent(Event::kPolyPressureEvent, sampleOffset);
    e.polyPressure.channel = channel;
    e.polyPressure.pitch = pitch;
    e.polyPressure.pressure = pressure;
    e.polyPressure.noteId = noteId;
    return e;
}

Event makeData(int32 sampleOffset, const uint8* bytes, uint32 size, uint32 type)
{
    Event e = makeEvent(Event::kDataEvent, sampleOffset);
    // The pointer is only borrowed; no bytes are copied here.
    e.data.bytes = bytes;
    e.data.size = size;
    e.data.type = type;
    return e;
}

Event makeNoteExpressionValue(int32 sampleOffset, NoteExpressionTypeID typeId, int32 noteId,
                              NoteExpressionValue value)
{
    Event e = makeEvent(Event::kNoteExpressionValueEvent, sampleOffset);
    e.noteExpressionValue.typeId = typeId;
    e.noteExpressionValue.noteId = noteId;
    e.noteExpressionValue.value = value;
    return e;
}

Event makeLegacyMidiCCOut(int32 sampleOffset, uint8 controlNumber, int8 channel, int8 value, int8 value2)
{
    Event e = makeEvent(Event::kLegacyMIDICCOutEvent, sampleOffset);
    e.midiCCOut.controlNumber = controlNumber;
    e.midiCCOut.channel = channel;
    e.midiCCOut.value = value;
    e.midiCCOut.value2 = value2;
    return e;
}

}  // namespace Dravlin::Testing
