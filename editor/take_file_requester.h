#pragma once

#include "recording/take.h"

#include <string>

namespace Dravlin {

// Whoever can have a take written as a Standard MIDI File: the controller, for the rows of
// its take list. The file exists when the call returns, or was not written at all.
class TakeFileRequester
{
public:
    virtual ~TakeFileRequester() = default;
    virtual void requestSaveTake(const TakeSummary& summary, std::string path) = 0;
};

}  // namespace Dravlin
