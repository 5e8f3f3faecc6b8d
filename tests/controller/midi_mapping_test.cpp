#include "tests/controller/controller_fixture.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <cstdio>
#include <limits>
#include <map>
#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

constexpr ParamID kUntouched = 0xDEADBEEF;

using MidiMapping = ControllerTest;

TEST_F(MidiMapping, MapsControllersOntoTheirParameters)
{
    struct Case
    {
        int32 bus;
        int16 channel;
        CtrlNumber controller;
        ParamID id;
    };
    const Case cases[] = {
        {0, 0, 0, 1000},
        {0, 0, 7, 1007},
        {0, 0, 127, 1127},
        {0, 15, 127, 3377},
        {0, 15, 0, 3250},
        {0, 2, kPitchBend, 1428},
        {0, 2, kAfterTouch, 1429},
        {0, 2, kCtrlProgramChange, 1430},
        {0, 15, kCtrlProgramChange, 3380},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " controller " << c.controller);
        ParamID id = kUntouched;
        ASSERT_EQ(mapping->getMidiControllerAssignment(c.bus, c.channel, c.controller, id), kResultOk);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(MidiMapping, RefusesWhatLiesOutsideItsRanges)
{
    constexpr int16 kMin16 = std::numeric_limits<int16>::min();
    constexpr int16 kMax16 = std::numeric_limits<int16>::max();
    struct Case
    {
        int32 bus;
        int16 channel;
        CtrlNumber controller;
    };
    const Case cases[] = {
        {1, 0, 7},
        {-1, 0, 7},
        {std::numeric_limits<int32>::max(), 0, 7},
        {std::numeric_limits<int32>::min(), 0, 7},
        {0, 16, 7},
        {0, -1, 7},
        {0, kMin16, 7},
        {0, kMax16, 7},
        {0, 0, 131},  // poly pressure has no parameter
        {0, 0, 132},
        {0, 0, -1},
        {0, 0, kMin16},
        {0, 0, kMax16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "bus " << c.bus << " channel " << c.channel << " controller " << c.controller);
        ParamID id = kUntouched;
        EXPECT_EQ(mapping->getMidiControllerAssignment(c.bus, c.channel, c.controller, id), kResultFalse);
        EXPECT_EQ(id, kUntouched);
    }
}

// Every mapping of every channel lands on the parameter titled for it; pitch bend and
// channel pressure swap places between controller numbers and parameter order.
TEST_F(MidiMapping, EveryAssignmentNamesTheMatchingParameter)
{
    std::map<ParamID, ParameterInfo> byId;
    for (int32 index = 0; index < controller->getParameterCount(); ++index)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultTrue);
        byId[info.id] = info;
    }

    std::set<ParamID> assigned;
    for (int16 channel = 0; channel < 16; ++channel)
    {
        for (CtrlNumber controllerNumber = 0; controllerNumber <= kCtrlProgramChange; ++controllerNumber)
        {
            char title[64];
            if (controllerNumber < 128)
                std::snprintf(title, sizeof title, "Ch %d CC %d", channel + 1, controllerNumber);
            else if (controllerNumber == kAfterTouch)
                std::snprintf(title, sizeof title, "Ch %d Aftertouch", channel + 1);
            else if (controllerNumber == kPitchBend)
                std::snprintf(title, sizeof title, "Ch %d Pitch Bend", channel + 1);
            else
                std::snprintf(title, sizeof title, "Ch %d Program Change", channel + 1);
            SCOPED_TRACE(title);

            ParamID id = kUntouched;
            ASSERT_EQ(mapping->getMidiControllerAssignment(0, channel, controllerNumber, id), kResultOk);
            const auto found = byId.find(id);
            ASSERT_NE(found, byId.end()) << "id " << id << " names no parameter";
            const std::string expected(title);
            EXPECT_EQ(toU16(found->second.title), std::u16string(expected.begin(), expected.end()));
            EXPECT_TRUE(found->second.flags & ParameterInfo::kIsHidden);
            assigned.insert(id);
        }
    }
    // Every hidden parameter is reachable, each through exactly one assignment.
    EXPECT_EQ(assigned.size(), 16u * 131u);
}

}  // namespace
}  // namespace Dravlin::Testing
