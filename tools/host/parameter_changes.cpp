/*
 * Plays the host's side of parameter automation with plain in-memory lists. ParameterChanges holds
 * counted references to queues, found by a linear search on the id, and each queue keeps its
 * points as they were added. Tests fill them through the chaining helpers, while a plug-in uses
 * the interface methods on the same data.
 */
#include "tools/host/parameter_changes.h"

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS(ParamValueQueue, IParamValueQueue, IParamValueQueue::iid)

ParamValueQueue::ParamValueQueue(ParamID id)
: id_(id){FUNKNOWN_CTOR}

ParamValueQueue::~ParamValueQueue(){FUNKNOWN_DTOR}

ParamID PLUGIN_API ParamValueQueue::getParameterId()
{
    return id_;
}

int32 PLUGIN_API ParamValueQueue::getPointCount()
{
    return static_cast<int32>(points_.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    // Checked after the range, so an index marked before its point exists gives kInvalidArgument
    // until the point is added. Neither refusal touches the output arguments.
    if (failingIndices_.count(index) != 0)
        return kResultFalse;
    const Point& p = points_[static_cast<size_t>(index)];
    sampleOffset = p.sampleOffset;
    value = p.value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    index = getPointCount();
    points_.push_back({sampleOffset, value});
    return kResultOk;
}

ParamValueQueue& ParamValueQueue::add(int32 sampleOffset, ParamValue value)
{
    points_.push_back({sampleOffset, value});
    return *this;
}

void ParamValueQueue::failGetPointAt(int32 index)
{
    failingIndices_.insert(index);
}

IMPLEMENT_FUNKNOWN_METHODS(ParameterChanges, IParameterChanges, IParameterChanges::iid)

ParameterChanges::ParameterChanges(){FUNKNOWN_CTOR}

ParameterChanges::~ParameterChanges(){FUNKNOWN_DTOR}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<int32>(queues_.size());
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return queues_[static_cast<size_t>(index)].get();
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (size_t i = 0; i < queues_.size(); ++i)
    {
        // Null slots are passed over here but still count as positions: after one null slot, the
        // first new id gets index 1.
        if (queues_[i] && queues_[i]->getParameterId() == id)
        {
            index = static_cast<int32>(i);
            return queues_[i].get();
        }
    }
    index = getParameterCount();
    // The new queue starts with one reference, which owned() takes over without adding another.
    queues_.push_back(owned(new ParamValueQueue(id)));
    return queues_.back().get();
}

ParamValueQueue& ParameterChanges::queue(ParamID id)
{
    int32 index = 0;
    addParameterData(id, index);
    // Going through the index gives the concrete type. The reference stays good while more queues
    // are added, since the vector moves only pointers, but clear() may end it.
    return *queues_[static_cast<size_t>(index)];
}

ParameterChanges& ParameterChanges::addPoint(ParamID id, int32 sampleOffset, ParamValue value)
{
    queue(id).add(sampleOffset, value);
    return *this;
}

void ParameterChanges::addNullQueue()
{
    queues_.emplace_back();
}

ParamValueQueue* ParameterChanges::find(ParamID id) const
{
    for (const auto& q : queues_)
    {
        if (q && q->getParameterId() == id)
            return q.get();
    }
    return nullptr;
}

void ParameterChanges::clear()
{
    queues_.clear();
}

}  // namespace Dravlin::Testing
