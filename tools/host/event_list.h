#pragma once

// A host's event list: the events of one block, in the order added.

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace Dravlin::Testing {

using Steinberg::int16;
using Steinberg::int32;
using Steinberg::int8;
using Steinberg::tresult;
using Steinberg::uint16;
using Steinberg::uint32;
using Steinberg::uint8;
using Steinberg::Vst::Event;

class EventList : public Steinberg::Vst::IEventList
{
public:
    EventList();
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    virtual ~EventList();

    int32 PLUGIN_API getEventCount() SMTG_OVERRIDE;
    // kInvalidArgument outside 0..count-1; kResultFalse for an index made to fail.
    tresult PLUGIN_API getEvent(int32 index, Event& e) SMTG_OVERRIDE;
    // A data event's bytes are copied into the list, so the event stays valid as long as the
    // list, whatever happens to the sender's buffer.
    tresult PLUGIN_API addEvent(Event& e) SMTG_OVERRIDE;

    EventList& add(const Event& e);
    EventList& addData(int32 sampleOffset, const std::vector<uint8_t>& bytes,
                       uint32 type = Steinberg::Vst::DataEvent::kMidiSysEx);

    // getEvent refuses this index from now on, as some hosts' lists do.
    void failGetEventAt(int32 index);

    const std::vector<Event>& events() const { return events_; }
    // Empties the list; the refused indices stay.
    void clear();

    DECLARE_FUNKNOWN_METHODS

private:
    std::vector<Event> events_;
    std::deque<std::vector<uint8_t>> dataBytes_;
    std::set<int32> failingIndices_;
};

// Events with every other field zero; ppqPosition and flags can be set afterwards.
Event makeNoteOn(int32 sampleOffset, int16 pitch, float velocity, int16 channel = 0, int32 noteId = -1,
                 float tuning = 0.f);
Event makeNoteOff(int32 sampleOffset, int16 pitch, float velocity = 0.f, int16 channel = 0, int32 noteId = -1,
                  float tuning = 0.f);
Event makePolyPressure(int32 sampleOffset, int16 pitch, float pressure, int16 channel = 0, int32 noteId = -1);
// The bytes must live until the event is added to an EventList, which copies them.
Event makeData(int32 sampleOffset, const uint8* bytes, uint32 size,
               uint32 type = Steinberg::Vst::DataEvent::kMidiSysEx);
Event makeNoteExpressionValue(int32 sampleOffset, Steinberg::Vst::NoteExpressionTypeID typeId, int32 noteId,
                              Steinberg::Vst::NoteExpressionValue value);
Event makeLegacyMidiCCOut(int32 sampleOffset, uint8 controlNumber, int8 channel, int8 value, int8 value2 = 0);
// Any other type (chord, scale, note expression text) with an all-zero body.
Event makeEvent(uint16 type, int32 sampleOffset);

}  // namespace Dravlin::Testing
