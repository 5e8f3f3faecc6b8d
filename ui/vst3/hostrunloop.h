#pragma once

#include "ui/platform/irunloop.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <vector>

namespace Ui {

// The host's Linux run loop seen as the toolkit's: each handler the toolkit registers is
// handed to the host wrapped in an object of the SDK's kind, which stays harmless once
// unregistered, however long the host keeps its reference. UI thread only.
class HostRunLoop : public IRunLoop
{
public:
    // The run loop of the host frame that setFrame gave, else of the host context; null when
    // neither offers one.
    static std::unique_ptr<HostRunLoop> find(Steinberg::IPlugFrame* plugFrame,
                                             Steinberg::FUnknown* hostContext);

    explicit HostRunLoop(Steinberg::Linux::IRunLoop* hostLoop);
    // Whatever is still registered is taken back from the host.
    ~HostRunLoop() override;
    HostRunLoop(const HostRunLoop&) = delete;
    HostRunLoop& operator=(const HostRunLoop&) = delete;

    bool registerEventHandler(int fileDescriptor, EventHandler* handler) override;
    bool unregisterEventHandler(EventHandler* handler) override;
    bool registerTimer(uint64_t intervalMilliseconds, TimerHandler* handler) override;
    bool unregisterTimer(TimerHandler* handler) override;

    Steinberg::Linux::IRunLoop* host() const { return hostLoop; }

private:
    class EventAdapter;
    class TimerAdapter;

    Steinberg::Linux::IRunLoop* hostLoop;
    std::vector<EventAdapter*> events;
    std::vector<TimerAdapter*> timers;
};

}  // namespace Ui
