#pragma once

#include <semaphore.h>

namespace Dravlin {

// Wakes one waiting thread from any thread, the audio thread included: posting never
// blocks and takes no lock (a counting semaphore; each post lets one wait through).
class WakeSignal
{
public:
    WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;
    ~WakeSignal();

    void post() noexcept;
    // Blocks the calling thread until a post is there to take.
    void wait() noexcept;

private:
    sem_t semaphore;
};

}  // namespace Dravlin
