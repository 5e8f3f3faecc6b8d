#pragma once

// A host's parameter changes: one queue per parameter id, points in the order added.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <set>
#include <vector>

namespace Dravlin::Testing {

using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

class ParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit ParamValueQueue(ParamID id);
    ParamValueQueue(const ParamValueQueue&) = delete;
    ParamValueQueue& operator=(const ParamValueQueue&) = delete;
    virtual ~ParamValueQueue();

    ParamID PLUGIN_API getParameterId() SMTG_OVERRIDE;
    int32 PLUGIN_API getPointCount() SMTG_OVERRIDE;
    // kInvalidArgument outside 0..count-1; kResultFalse for an index made to fail.
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) SMTG_OVERRIDE;
    // Appends, as the interface describes; the points are not sorted.
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) SMTG_OVERRIDE;

    ParamValueQueue& add(int32 sampleOffset, ParamValue value);
    // getPoint refuses this index from now on.
    void failGetPointAt(int32 index);

    struct Point
    {
        int32 sampleOffset;
        ParamValue value;
    };
    const std::vector<Point>& points() const { return points_; }

    DECLARE_FUNKNOWN_METHODS

private:
    ParamID id_;
    std::vector<Point> points_;
    std::set<int32> failingIndices_;
};

class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    ParameterChanges();
    ParameterChanges(const ParameterChanges&) = delete;
    ParameterChanges& operator=(const ParameterChanges&) = delete;
    virtual ~ParameterChanges();

    int32 PLUGIN_API getParameterCount() SMTG_OVERRIDE;
    // Null outside 0..count-1 and for a slot added by addNullQueue.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) SMTG_OVERRIDE;
    // The queue already present for this id, or a new one at the end.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id,
                                                                  int32& index) SMTG_OVERRIDE;

    // The queue of this id, added when missing.
    ParamValueQueue& queue(ParamID id);
    ParameterChanges& addPoint(ParamID id, int32 sampleOffset, ParamValue value);
    // A slot whose getParameterData answers null, which the processor must skip.
    void addNullQueue();
    // The queue of this id, or null.
    ParamValueQueue* find(ParamID id) const;
    void clear();

    DECLARE_FUNKNOWN_METHODS

private:
    std::vector<Steinberg::IPtr<ParamValueQueue>> queues_;
};

}  // namespace Dravlin::Testing
