#pragma once

// The work the controller hands to other threads, as function objects for the task queues.
// Each holds the controller's link, through which it reaches the controller only while the
// controller lives.

#include "recording/take.h"
#include "update/update_checker.h"

#include <memory>
#include <string>

namespace Dravlin {

class ControllerLink;

// UI thread: the chord and scale page from the newest held notes.
struct NotesInfoTask
{
    std::shared_ptr<ControllerLink> link;
    void operator()() const;
};

// UI thread: the newest take list replaces the old, and the list is rebuilt.
struct SummaryUpdateTask
{
    std::shared_ptr<ControllerLink> link;
    void operator()() const;
};

// UI thread: a take that the processor sent becomes the take on display.
struct RecResponseTask
{
    std::shared_ptr<ControllerLink> link;
    std::shared_ptr<Take> take;
    void operator()() const;
};

// A worker thread: asks the maker's server, then hands the result to the UI thread.
struct UpdateCheckTask
{
    std::shared_ptr<ControllerLink> link;
    std::shared_ptr<const UpdateChecker> checker;  // a copy of the controller's, for this check alone
    std::string url;
    void operator()() const;
};

// UI thread: the settings page shows how a check ended.
struct UpdateResultTask
{
    std::shared_ptr<ControllerLink> link;
    UpdateCheckResult result;
    void operator()() const;
};

}  // namespace Dravlin
