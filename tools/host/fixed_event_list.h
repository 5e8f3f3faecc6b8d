#pragma once

// A host's output event list that allocates nothing: room for a fixed number of events
// made up front. A data event keeps pointing at the sender's bytes, which a host's input
// list keeps for the whole block. Events beyond the room are refused.

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace Dravlin::Testing {

class FixedEventList : public Steinberg::Vst::IEventList
{
public:
    explicit FixedEventList(size_t capacity = 4096) { events.reserve(capacity); }

    Steinberg::int32 PLUGIN_API getEventCount() override
    {
        return static_cast<Steinberg::int32>(events.size());
    }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return Steinberg::kInvalidArgument;
        e = events[static_cast<size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override
    {
        if (events.size() == events.capacity())
            return Steinberg::kResultFalse;
        events.push_back(e);
        return Steinberg::kResultOk;
    }

    void clear() { events.clear(); }

    // Not counted: it lives as long as the block it belongs to.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IEventList::iid)
            || Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Steinberg::Vst::IEventList*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> events;
};

}  // namespace Dravlin::Testing
