#pragma once

// The host's side of a fixed clock for the takes: the processor stamps each take with the wall
// clock, which would make every picture of the take list differ from the last. Between the
// components the start times are swapped, as the messages pass, for moments of a fixed
// timetable (the first take to begin at the given moment, each next one kSpacingMillis later),
// and back again on the controller's requests, so that the editor shows the same times in
// every run on every system.

#include "tests/support/plugin_instance.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Dravlin::Rendering {

class FixedTakeClock : public Testing::MessageRewriter
{
public:
    static constexpr int64_t kSpacingMillis = 83 * 1000;

    explicit FixedTakeClock(int64_t firstTakeMillis)
    : first(firstTakeMillis)
    {
    }

    void toController(Steinberg::Vst::IMessage* message) override;
    void toProcessor(Steinberg::Vst::IMessage* message) override;

private:
    int64_t shown(int64_t recorded);
    int64_t recorded(int64_t shown);

    const int64_t first;
    std::mutex mutex;
    std::vector<int64_t> recordedTimes;  // in the order they were first seen
};

}  // namespace Dravlin::Rendering
