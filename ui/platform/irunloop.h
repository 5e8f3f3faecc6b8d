#pragma once

#include <cstdint>

namespace Ui {

// The host's event loop on its UI thread, on which a window waits for its connection and
// its timers. Handlers are called on that thread only.
class IRunLoop
{
public:
    class EventHandler
    {
    public:
        virtual ~EventHandler() = default;
        virtual void onEvent() = 0;
    };
    class TimerHandler
    {
    public:
        virtual ~TimerHandler() = default;
        virtual void onTimer() = 0;
    };

    virtual ~IRunLoop() = default;
    virtual bool registerEventHandler(int fileDescriptor, EventHandler* handler) = 0;
    virtual bool unregisterEventHandler(EventHandler* handler) = 0;
    virtual bool registerTimer(uint64_t intervalMilliseconds, TimerHandler* handler) = 0;
    virtual bool unregisterTimer(TimerHandler* handler) = 0;
};

}  // namespace Ui
