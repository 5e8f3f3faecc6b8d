#include "tests/support/x11/poll_loop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace Dravlin::Testing {

int PollLoop::addDescriptor(int fd, Callback callback)
{
    const int id = nextId++;
    entries[id] = Entry{fd, Milliseconds(0), Clock::time_point(), std::move(callback)};
    return id;
}

int PollLoop::addTimer(Milliseconds interval, Callback callback)
{
    const int id = nextId++;
    const Milliseconds every = std::max(interval, Milliseconds(1));
    entries[id] = Entry{-1, every, Clock::now() + every, std::move(callback)};
    return id;
}

bool PollLoop::remove(int id)
{
    return entries.erase(id) > 0;
}

size_t PollLoop::descriptorCount() const
{
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.second.fd >= 0; }));
}

size_t PollLoop::timerCount() const
{
    return entries.size() - descriptorCount();
}

void PollLoop::runOnce(Milliseconds limit)
{
    auto now = Clock::now();
    Clock::time_point wake = now + limit;
    std::vector<pollfd> fds;
    std::vector<int> fdIds;
    for (const auto& [id, entry] : entries)
    {
        if (entry.fd >= 0)
        {
            fds.push_back({entry.fd, POLLIN, 0});
            fdIds.push_back(id);
        }
        else
            wake = std::min(wake, entry.due);
    }
    // Rounded up: a wait cut to 0 ms would spin until the timer is due.
    const auto wait = std::chrono::ceil<Milliseconds>(wake - now).count();
    ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0)));

    // Each callback is looked up again: an earlier one may have removed it.
    for (size_t i = 0; i < fds.size(); ++i)
    {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const auto found = entries.find(fdIds[i]);
        if (found != entries.end())
        {
            Callback callback = found->second.callback;
            callback();
        }
    }
    now = Clock::now();
    std::vector<int> due;
    for (const auto& [id, entry] : entries)
    {
        if (entry.fd < 0 && entry.due <= now)
            due.push_back(id);
    }
    for (const int id : due)
    {
        const auto found = entries.find(id);
        if (found == entries.end())
            continue;
        found->second.due = now + found->second.interval;
        Callback callback = found->second.callback;
        callback();
    }
}

bool PollLoop::runUntil(const std::function<bool()>& done, Milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!done())
    {
        const auto now = Clock::now();
        if (now >= end)
            return done();
        runOnce(std::min(Milliseconds(20),
                         std::chrono::duration_cast<Milliseconds>(end - now) + Milliseconds(1)));
    }
    return true;
}

void PollLoop::runFor(Milliseconds duration)
{
    const auto end = Clock::now() + duration;
    for (auto now = Clock::now(); now < end; now = Clock::now())
        runOnce(std::chrono::duration_cast<Milliseconds>(end - now) + Milliseconds(1));
}

}  // namespace Dravlin::Testing
