#pragma once

// A host's UI-thread loop for tests and the test host: file descriptors watched with poll()
// and timers, each a callback. Callbacks may add and remove entries, themselves included.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>

namespace Dravlin::Testing {

class PollLoop
{
public:
    using Callback = std::function<void()>;
    using Milliseconds = std::chrono::milliseconds;

    int addDescriptor(int fd, Callback callback);
    int addTimer(Milliseconds interval, Callback callback);
    bool remove(int id);

    // Waits at most limit for a readable descriptor or a due timer and runs what is ready.
    void runOnce(Milliseconds limit = Milliseconds(50));
    // Runs until done() answers true (checked after every round) or the time-out passes;
    // answers done().
    bool runUntil(const std::function<bool()>& done, Milliseconds timeout);
    void runFor(Milliseconds duration);

    size_t descriptorCount() const;
    size_t timerCount() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        int fd = -1;  // -1 for a timer
        Milliseconds interval{0};
        Clock::time_point due;
        Callback callback;
    };
    std::map<int, Entry> entries;
    int nextId = 1;
};

}  // namespace Dravlin::Testing
