#pragma once

// Waiting in a test for something another thread or process brings about: the condition is
// polled until it holds or the time is up, and the test says what did not come.

#include <chrono>
#include <thread>

namespace Dravlin::Testing {

// Long enough for a loaded machine running the sanitizers; nothing that works takes it.
constexpr std::chrono::milliseconds kWaitLimit{20000};

// Whether the condition held within the time.
template <class Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds within = kWaitLimit)
{
    const auto end = std::chrono::steady_clock::now() + within;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Dravlin::Testing
