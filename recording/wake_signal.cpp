#include "recording/wake_signal.h"

#include <cerrno>

namespace Dravlin {

WakeSignal::WakeSignal()
{
    sem_init(&semaphore, 0, 0);
}

WakeSignal::~WakeSignal()
{
    sem_destroy(&semaphore);
}

void WakeSignal::post() noexcept
{
    sem_post(&semaphore);
}

void WakeSignal::wait() noexcept
{
    while (sem_wait(&semaphore) != 0 && errno == EINTR)
    {
    }
}

}  // namespace Dravlin
