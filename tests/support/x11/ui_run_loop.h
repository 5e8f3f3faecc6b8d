#pragma once

// The toolkit's run loop on a test's PollLoop.

#include "tests/support/x11/poll_loop.h"
#include "ui/platform/irunloop.h"

#include <map>

namespace Dravlin::Testing {

class UiRunLoop : public Ui::IRunLoop
{
public:
    explicit UiRunLoop(PollLoop& loop)
    : loop(loop)
    {
    }
    ~UiRunLoop() override
    {
        for (const auto& [handler, id] : ids)
            loop.remove(id);
    }

    bool registerEventHandler(int fd, EventHandler* handler) override
    {
        if (!handler || fd < 0 || ids.count(handler))
            return false;
        ids[handler] = loop.addDescriptor(fd, [handler] { static_cast<EventHandler*>(handler)->onEvent(); });
        return true;
    }
    bool unregisterEventHandler(EventHandler* handler) override { return forget(handler); }
    bool registerTimer(uint64_t interval, TimerHandler* handler) override
    {
        if (!handler || ids.count(handler))
            return false;
        ids[handler] = loop.addTimer(PollLoop::Milliseconds(interval),
                                     [handler] { static_cast<TimerHandler*>(handler)->onTimer(); });
        return true;
    }
    bool unregisterTimer(TimerHandler* handler) override { return forget(handler); }

    size_t registered() const { return ids.size(); }

private:
    bool forget(const void* handler)
    {
        const auto found = ids.find(handler);
        if (found == ids.end())
            return false;
        loop.remove(found->second);
        ids.erase(found);
        return true;
    }

    PollLoop& loop;
    std::map<const void*, int> ids;
};

}  // namespace Dravlin::Testing
