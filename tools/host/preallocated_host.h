#pragma once

// A host context whose messages allocate nothing: a fixed pool of messages made up front,
// each with room for a few attributes and binary payloads reserved ahead, handed out by
// createInstance and back in the pool when their last reference goes. With it a test or a
// benchmark counts the plug-in's own allocations while the plug-in sends messages. Any
// thread may ask for messages. A payload larger than kBinaryCapacity still arrives whole:
// its buffer grows, allocating as a host would.

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace Dravlin::Testing {

class PreallocatedHostApplication : public Steinberg::Vst::IHostApplication
{
public:
    static constexpr size_t kMessages = 64;
    static constexpr size_t kAttributes = 4;  // per message
    static constexpr size_t kBinaryCapacity = 4096;

    PreallocatedHostApplication();
    PreallocatedHostApplication(const PreallocatedHostApplication&) = delete;
    PreallocatedHostApplication& operator=(const PreallocatedHostApplication&) = delete;
    virtual ~PreallocatedHostApplication();

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    // IMessage only; kOutOfMemory when every message of the pool is out.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    // Not counted: it outlives the components it is given to.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    int liveMessages() const { return live.load(); }
    int sentMessages() const { return handedOut.load(); }
    int refusedMessages() const { return refused.load(); }

    class PooledMessage;

private:
    std::unique_ptr<PooledMessage[]> pool;
    std::atomic<int> live{0};
    std::atomic<int> handedOut{0};
    std::atomic<int> refused{0};
};

}  // namespace Dravlin::Testing
