#pragma once

#include "analysis/note_state.h"
#include "recording/take.h"
#include "recording/take_serialization.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace Dravlin {

class WrenfoldController;

// What the controller shares with the tasks it posts to the UI thread. It keeps only the
// newest held notes and the newest take list that wait for the UI thread (each replaces the
// whole state, so nothing shown is lost), which bounds what piles up while no editor runs
// the queue. A task reaches the controller only while it lives; the controller's end waits
// for a task that is working on it.
class ControllerLink
{
public:
    explicit ControllerLink(WrenfoldController* controller)
    : controller(controller)
    {
    }

    // Any thread, the audio thread included: a copy into the waiting slot. True when no
    // task for it waits yet, so the caller posts one.
    bool offerNotes(const uint8_t* flags)
    {
        std::lock_guard<std::mutex> lock(slots);
        std::copy(flags, flags + kNoteCount, waitingNotes.begin());
        return !std::exchange(notesWaiting, true);
    }
    bool offerSummaries(const uint8_t* payload, size_t size)
    {
        std::lock_guard<std::mutex> lock(slots);
        deserializeSummaries(payload, size, waitingRows);
        return !std::exchange(rowsWaiting, true);
    }

    // UI thread: what waits, and the slot is free again.
    bool takeNotes(NoteFlags& out)
    {
        std::lock_guard<std::mutex> lock(slots);
        out = waitingNotes;
        return std::exchange(notesWaiting, false);
    }
    bool takeSummaries(std::vector<TakeSummary>& out)
    {
        std::lock_guard<std::mutex> lock(slots);
        out = waitingRows;
        return std::exchange(rowsWaiting, false);
    }

    // UI thread: runs work on the controller if it still lives.
    template <typename Work>
    void withController(Work work)
    {
        std::lock_guard<std::mutex> lock(life);
        if (controller)
            work(*controller);
    }

    // The controller goes (or is terminated): later tasks do nothing.
    void detach()
    {
        std::lock_guard<std::mutex> lock(life);
        controller = nullptr;
    }

private:
    // Held only to copy into or out of the slots, never while work is done.
    std::mutex slots;
    NoteFlags waitingNotes{};
    bool notesWaiting = false;
    std::vector<TakeSummary> waitingRows;
    bool rowsWaiting = false;

    // Held while a task works on the controller; notify never takes it.
    std::mutex life;
    WrenfoldController* controller;
};

}  // namespace Dravlin
