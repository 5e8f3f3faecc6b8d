/*
 * Rewrites take start times inside messages as they pass between processor and controller. Towards
 * the controller, shown replaces each nonzero time in the summary rows and the response; towards
 * the processor, recorded turns the time in a request back. Both use one list in which a time's
 * index fixes its displayed moment, so entries are only appended, under the mutex.
 */
#include "tools/render/fixed_take_clock.h"

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Rendering {

namespace {

bool isMessage(IMessage* message, const char* id)
{
    return message->getMessageID() && std::strcmp(message->getMessageID(), id) == 0;
}

int64_t readInt64(const uint8_t* at)
{
    // The lowest byte comes first whatever the machine's own order: 01 02 followed by zeros reads
    // as 513.
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | at[i];
    return static_cast<int64_t>(value);
}

void writeInt64(uint8_t* at, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

// The binary attribute's bytes with the 64-bit start time at each offset (step apart, from
// first on) put through change.
template <typename Change>
void rewriteTimes(IMessage* message, const char* key, size_t firstOffset, size_t step, Change change)
{
    IAttributeList* attributes = message->getAttributes();
    const void* data = nullptr;
    uint32 size = 0;
    if (!attributes || attributes->getBinary(key, data, size) != kResultOk || !data)
        return;
    // The attribute's bytes are read-only, so the times are changed in a copy that then replaces
    // it.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // A tail too short for a whole time stays as it is: with 20 bytes and a step of 16, offset 0
    // is changed and 16 is not.
    for (size_t at = firstOffset; at + 8 <= bytes.size(); at += step)
    {
        writeInt64(bytes.data() + at, change(readInt64(bytes.data() + at)));
        // Step 0 stands for a single time; without this the loop would never end.
        if (step == 0)
            break;
    }
    attributes->setBinary(key, bytes.data(), static_cast<uint32>(bytes.size()));
}

}  // namespace

int64_t FixedTakeClock::shown(int64_t recordedTime)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = std::find(recordedTimes.begin(), recordedTimes.end(), recordedTime);
    if (found == recordedTimes.end())
        found = recordedTimes.insert(recordedTimes.end(), recordedTime);
    // The third distinct time, index 2, becomes first + 166000.
    return first + static_cast<int64_t>(found - recordedTimes.begin()) * kSpacingMillis;
}

int64_t FixedTakeClock::recorded(int64_t shownTime)
{
    std::lock_guard<std::mutex> lock(mutex);
    const int64_t index = (shownTime - first) / kSpacingMillis;
    // The lower bound needs its own test: a time exactly one spacing before first leaves no
    // remainder and gives index -1.
    if (shownTime < first || (shownTime - first) % kSpacingMillis != 0
        || index >= static_cast<int64_t>(recordedTimes.size()))
        return shownTime;  // not one of ours: the processor will not know it either
    return recordedTimes[static_cast<size_t>(index)];
}

void FixedTakeClock::toController(IMessage* message)
{
    // Zero passes through and takes up no place in the timetable.
    const auto change = [this](int64_t time) { return time == 0 ? 0 : shown(time); };
    if (isMessage(message, kMsgSummaryUpdate))
    {
        // Takes that the list shows for the first time together (the processor's storage
        // thread may lag behind) get their moments in the order they began, oldest first.
        std::vector<int64_t> times;
        // This first pass only collects the times and writes them back unchanged.
        rewriteTimes(message, kAttrSummaryData, 0, kSummaryRowSize, [&times](int64_t time) {
            times.push_back(time);
            return time;
        });
        // The sorted calls matter for the entries they add, not for their results; times already
        // known keep their index. The second pass then finds every time listed, whatever the row
        // order.
        std::sort(times.begin(), times.end());
        for (int64_t time : times)
            change(time);
        rewriteTimes(message, kAttrSummaryData, 0, kSummaryRowSize, change);
    }
    else if (isMessage(message, kMsgRecResponse))
        rewriteTimes(message, kAttrResponseData, 0, 0, change);
}

void FixedTakeClock::toProcessor(IMessage* message)
{
    if (!isMessage(message, kMsgRecRequest) && !isMessage(message, kMsgSummarySave))
        return;
    IAttributeList* attributes = message->getAttributes();
    int64 time = 0;
    // A request without this attribute goes on untouched.
    if (attributes && attributes->getInt(kAttrStartTime, time) == kResultOk)
        attributes->setInt(kAttrStartTime, recorded(time));
}

}  // namespace Dravlin::Rendering
