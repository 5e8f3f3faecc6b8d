#include "tools/test-host/host_run_loop.h"

using namespace Steinberg;

namespace Dravlin::TestHost {

HostRunLoop::HostRunLoop(Testing::PollLoop& loop)
: loop(loop)
{
}

HostRunLoop::~HostRunLoop()
{
    while (!events.empty())
        unregisterEventHandler(events.begin()->first);
    while (!timers.empty())
        unregisterTimer(timers.begin()->first);
}

tresult PLUGIN_API HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0 || events.count(handler))
        return kInvalidArgument;
    handler->addRef();
    events[handler] = loop.addDescriptor(fd, [handler, fd] { handler->onFDIsSet(fd); });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto found = events.find(handler);
    if (found == events.end())
        return kInvalidArgument;
    loop.remove(found->second);
    events.erase(found);
    handler->release();
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::registerTimer(Linux::ITimerHandler* handler,
                                              Linux::TimerInterval milliseconds)
{
    if (!handler || timers.count(handler))
        return kInvalidArgument;
    handler->addRef();
    timers[handler] =
        loop.addTimer(Testing::PollLoop::Milliseconds(milliseconds), [handler] { handler->onTimer(); });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto found = timers.find(handler);
    if (found == timers.end())
        return kInvalidArgument;
    loop.remove(found->second);
    timers.erase(found);
    handler->release();
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    {
        *object = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

}  // namespace Dravlin::TestHost
