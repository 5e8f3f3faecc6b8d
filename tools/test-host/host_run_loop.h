#pragma once

// The test host's Steinberg::Linux::IRunLoop: a plug-in's descriptors and timers on the
// host's poll loop, called on the host's UI thread.

#include "tests/support/x11/poll_loop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <map>

namespace Dravlin::TestHost {

class HostRunLoop : public Steinberg::Linux::IRunLoop
{
public:
    explicit HostRunLoop(Testing::PollLoop& loop);
    virtual ~HostRunLoop();

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // What plug-ins have registered and not yet taken back.
    size_t registered() const { return events.size() + timers.size(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Testing::PollLoop& loop;
    // Each handler is held by a reference while registered, as hosts do.
    std::map<Steinberg::Linux::IEventHandler*, int> events;
    std::map<Steinberg::Linux::ITimerHandler*, int> timers;
};

}  // namespace Dravlin::TestHost
