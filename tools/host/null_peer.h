#pragma once

// A connection peer that takes every message and keeps nothing: for benchmarks and
// fuzzers, where recording copies of messages would be the cost measured, and the base of
// peers that look at messages without allocating. Not reference counted; it lives on the
// stack or as a member.

#include "pluginterfaces/vst/ivstmessage.h"

namespace Dravlin::Testing {

class NullPeer : public Steinberg::Vst::IConnectionPoint
{
public:
    virtual ~NullPeer() = default;
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

}  // namespace Dravlin::Testing
