#pragma once

#include <cstddef>
#include <functional>

namespace Ui::Tasks {

class Queue;

// Tasks run on the UI thread, whenever it pumps the queue (a window's timer, a test by hand).
Queue& mainQueue();
// Tasks run on worker threads, several at once.
Queue& backgroundQueue();

// Any thread, the audio thread included: posting never waits for a task to run.
void schedule(Queue& queue, std::function<void()> task);

// UI thread: runs the main-queue tasks that were posted before the call; the number run.
size_t runMainQueue();
// How many main-queue tasks wait (for tests and diagnostics).
size_t pendingMainTasks();

// Blocks until every background task posted so far has finished (for tests and shutdown).
void waitForBackgroundTasks();
// Ends the worker threads once their tasks are done; later posts start them again.
void stopBackgroundQueue();
// Ends the idle worker threads, drops the tasks that have not started and lets the busy
// workers finish on their own; false when some were busy (their code must stay loaded).
bool stopBackgroundQueueWithoutWaiting();

}  // namespace Ui::Tasks
