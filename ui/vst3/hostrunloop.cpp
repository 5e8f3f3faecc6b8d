#include "ui/vst3/hostrunloop.h"

#include <algorithm>
#include <atomic>

using namespace Steinberg;

namespace Ui {

namespace {

// Reference counted as the SDK's interfaces are; the host may hold on to it for a while.
template <typename Interface>
class Adapter : public Interface
{
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (!object)
            return kInvalidArgument;
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid))
        {
            addRef();
            *object = static_cast<Interface*>(this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override
    {
        const uint32 left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~Adapter() = default;

private:
    std::atomic<uint32> references{1};
};

}  // namespace

class HostRunLoop::EventAdapter : public Adapter<Linux::IEventHandler>
{
public:
    explicit EventAdapter(EventHandler* handler)
    : handler(handler)
    {
    }
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override
    {
        if (handler)
            handler->onEvent();
    }
    EventHandler* handler;
};

class HostRunLoop::TimerAdapter : public Adapter<Linux::ITimerHandler>
{
public:
    explicit TimerAdapter(TimerHandler* handler)
    : handler(handler)
    {
    }
    void PLUGIN_API onTimer() override
    {
        if (handler)
            handler->onTimer();
    }
    TimerHandler* handler;
};

std::unique_ptr<HostRunLoop> HostRunLoop::find(IPlugFrame* plugFrame, FUnknown* hostContext)
{
    for (FUnknown* source : {static_cast<FUnknown*>(plugFrame), hostContext})
    {
        if (!source)
            continue;
        Linux::IRunLoop* loop = nullptr;
        if (source->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&loop)) == kResultOk
            && loop)
        {
            auto adapted = std::make_unique<HostRunLoop>(loop);
            loop->release();
            return adapted;
        }
    }
    return nullptr;
}

HostRunLoop::HostRunLoop(Linux::IRunLoop* hostLoop)
: hostLoop(hostLoop)
{
    if (hostLoop)
        hostLoop->addRef();
}

HostRunLoop::~HostRunLoop()
{
    while (!events.empty())
        unregisterEventHandler(events.back()->handler);
    while (!timers.empty())
        unregisterTimer(timers.back()->handler);
    if (hostLoop)
        hostLoop->release();
}

bool HostRunLoop::registerEventHandler(int fileDescriptor, EventHandler* handler)
{
    if (!hostLoop || !handler || fileDescriptor < 0)
        return false;
    auto* adapter = new EventAdapter(handler);
    if (hostLoop->registerEventHandler(adapter, fileDescriptor) != kResultTrue)
    {
        adapter->release();
        return false;
    }
    events.push_back(adapter);
    return true;
}

bool HostRunLoop::unregisterEventHandler(EventHandler* handler)
{
    const auto found = std::find_if(events.begin(), events.end(),
                                    [handler](EventAdapter* a) { return a->handler == handler; });
    if (found == events.end())
        return false;
    EventAdapter* adapter = *found;
    events.erase(found);
    hostLoop->unregisterEventHandler(adapter);
    adapter->handler = nullptr;
    adapter->release();
    return true;
}

bool HostRunLoop::registerTimer(uint64_t intervalMilliseconds, TimerHandler* handler)
{
    if (!hostLoop || !handler)
        return false;
    auto* adapter = new TimerAdapter(handler);
    if (hostLoop->registerTimer(adapter, intervalMilliseconds) != kResultTrue)
    {
        adapter->release();
        return false;
    }
    timers.push_back(adapter);
    return true;
}

bool HostRunLoop::unregisterTimer(TimerHandler* handler)
{
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [handler](TimerAdapter* a) { return a->handler == handler; });
    if (found == timers.end())
        return false;
    TimerAdapter* adapter = *found;
    timers.erase(found);
    hostLoop->unregisterTimer(adapter);
    adapter->handler = nullptr;
    adapter->release();
    return true;
}

}  // namespace Ui
