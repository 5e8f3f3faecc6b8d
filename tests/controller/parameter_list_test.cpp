#include "controller/parameter_list.h"
#include "tests/controller/controller_fixture.h"

#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

struct Expected
{
    ParamID id;
    std::u16string title;
    int32 flags;
    int32 stepCount;
    ParamValue defaultNormalized;
};

std::u16string ascii(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Written out from the parameter table independently of the code under test.
std::vector<Expected> expectedParameters()
{
    std::vector<Expected> list;
    list.push_back({101, u"Bypass", 0x10001, 1, 0.0});
    list.push_back({1, u"Main Mode", 1, 2, 0.0});
    for (int n = 1; n <= 16; ++n)
    {
        const ParamID base = 1000 + 150 * static_cast<ParamID>(n - 1);
        char title[64];
        for (int c = 0; c < 128; ++c)
        {
            std::snprintf(title, sizeof title, "Ch %d CC %d", n, c);
            list.push_back({base + static_cast<ParamID>(c), ascii(title), 17, 0, 0.0});
        }
        std::snprintf(title, sizeof title, "Ch %d Pitch Bend", n);
        list.push_back({base + 128, ascii(title), 17, 0, 0.5});
        std::snprintf(title, sizeof title, "Ch %d Aftertouch", n);
        list.push_back({base + 129, ascii(title), 17, 0, 0.0});
        std::snprintf(title, sizeof title, "Ch %d Program Change", n);
        list.push_back({base + 130, ascii(title), 17, 0, 0.0});
    }
    return list;
}

using Parameters = ControllerTest;

TEST_F(Parameters, ListEveryParameterInHostOrder)
{
    const std::vector<Expected> expected = expectedParameters();
    ASSERT_EQ(expected.size(), 2098u);
    ASSERT_EQ(controller->getParameterCount(), 2098);

    std::set<ParamID> ids;
    for (int32 index = 0; index < 2098; ++index)
    {
        SCOPED_TRACE(index);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultTrue);
        const Expected& e = expected[static_cast<size_t>(index)];
        EXPECT_EQ(info.id, e.id);
        EXPECT_EQ(toU16(info.title), e.title);
        EXPECT_EQ(toU16(info.shortTitle), u"");
        EXPECT_EQ(toU16(info.units), u"");
        EXPECT_EQ(info.flags, e.flags);
        EXPECT_EQ(info.stepCount, e.stepCount);
        EXPECT_EQ(info.defaultNormalizedValue, e.defaultNormalized);
        EXPECT_EQ(info.unitId, kRootUnitId);
        // A fresh controller stands at every default.
        EXPECT_EQ(controller->getParamNormalized(info.id), e.defaultNormalized);
        ids.insert(info.id);
    }
    EXPECT_EQ(ids.size(), 2098u) << "ids must be unique";
    EXPECT_EQ(*ids.rbegin(), 3380u);
}

TEST_F(Parameters, LandmarksOfTheList)
{
    struct Case
    {
        int32 index;
        ParamID id;
        std::u16string title;
    };
    const Case cases[] = {
        {0, 101, u"Bypass"},
        {1, 1, u"Main Mode"},
        {2, 1000, u"Ch 1 CC 0"},
        {129, 1127, u"Ch 1 CC 127"},
        {130, 1128, u"Ch 1 Pitch Bend"},
        {131, 1129, u"Ch 1 Aftertouch"},
        {132, 1130, u"Ch 1 Program Change"},
        {133, 1150, u"Ch 2 CC 0"},
        {2097, 3380, u"Ch 16 Program Change"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(c.index, info), kResultTrue);
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(toU16(info.title), c.title);
    }
}

TEST_F(Parameters, NoParameterBetweenTheChannelBlocks)
{
    for (ParamID id : {0u, 2u, 100u, 102u, 999u, 1131u, 1149u, 3231u, 3381u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(id);
        String128 text{};
        EXPECT_EQ(controller->getParamStringByValue(id, 0.0, text), kResultFalse);
        EXPECT_EQ(controller->setParamNormalized(id, 0.5), kResultFalse);
    }
}

TEST_F(Parameters, IndicesOutsideTheListAreRefused)
{
    for (int32 index : {-1, 2098, 2099, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()})
    {
        SCOPED_TRACE(index);
        ParameterInfo info{};
        info.id = 77;
        EXPECT_EQ(controller->getParameterInfo(index, info), kResultFalse);
        EXPECT_EQ(info.id, 77u);
    }
}

TEST_F(Parameters, MainModeMapsItsThreePages)
{
    struct Case
    {
        ParamValue normalized;
        ParamValue plain;
    };
    for (const Case& c : {Case{0.0, 0.0}, Case{0.5, 1.0}, Case{1.0, 2.0}})
    {
        EXPECT_EQ(controller->normalizedParamToPlain(kParamMainMode, c.normalized), c.plain);
        EXPECT_EQ(controller->plainParamToNormalized(kParamMainMode, c.plain), c.normalized);
    }
}

TEST_F(Parameters, PageNamesOfMainMode)
{
    struct Case
    {
        ParamValue value;
        std::u16string text;
    };
    const Case cases[] = {
        {0.0, u"EVENTS"},
        {-0.0, u"EVENTS"},
        {std::nan(""), u"EVENTS"},
        {0.5, u"CHORD AND SCALE"},
        {0.25, u"CHORD AND SCALE"},
        {0.999, u"CHORD AND SCALE"},
        {1e-300, u"CHORD AND SCALE"},
        {-0.5, u"CHORD AND SCALE"},
        {-INFINITY, u"CHORD AND SCALE"},
        {1.0, u"SETTINGS"},
        {1.5, u"SETTINGS"},
        {INFINITY, u"SETTINGS"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        String128 text;
        std::fill(std::begin(text), std::end(text), u'#');
        ASSERT_EQ(controller->getParamStringByValue(kParamMainMode, c.value, text), kResultOk);
        EXPECT_EQ(toU16(text), c.text);
    }
}

TEST_F(Parameters, OtherParametersUseTheDefaultTexts)
{
    struct Case
    {
        ParamID id;
        ParamValue value;
        std::u16string text;
    };
    const Case cases[] = {
        {kParamBypass, 0.0, u"Off"},
        {kParamBypass, 1.0, u"On"},
        {1000, 0.5, u"0.5000"},
        {3380, 1.0, u"1.0000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        String128 text{};
        ASSERT_EQ(controller->getParamStringByValue(c.id, c.value, text), kResultTrue);
        EXPECT_EQ(toU16(text), c.text);
    }
}

class Lifecycle : public ControllerTest
{
protected:
    Lifecycle() { initializeInSetUp = false; }
};

TEST_F(Lifecycle, ParametersExistFromInitializeToTerminate)
{
    EXPECT_EQ(controller->getParameterCount(), 0);
    ParameterInfo before{};
    EXPECT_EQ(controller->getParameterInfo(0, before), kResultFalse);
    initialize();
    EXPECT_EQ(controller->getParameterCount(), 2098);

    // A second initialize is refused and declares nothing twice.
    EXPECT_EQ(controller->initialize(&host), kResultFalse);
    EXPECT_EQ(controller->getParameterCount(), 2098);

    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), 0);
    initialized = false;

    initialize();
    EXPECT_EQ(controller->getParameterCount(), 2098);
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(2097, info), kResultTrue);
    EXPECT_EQ(toU16(info.title), u"Ch 16 Program Change");
}

TEST_F(Lifecycle, SecondInitializeWithoutAHostIsRefusedToo)
{
    EXPECT_EQ(controller->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller->initialize(nullptr), kResultFalse);
    EXPECT_EQ(controller->getParameterCount(), 2098);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(RangeParameterDescriptionTest, BecomesARangeParameter)
{
    struct Case
    {
        RangeParameterDescription description;
        int32 flags;
        int32 stepCount;
        ParamValue defaultNormalized;
    };
    const Case cases[] = {
        {{1, STR16("Main Mode"), 0.0f, 2.0f, 0.0f, 2.0f, 0}, ParameterInfo::kCanAutomate, 2, 0.0},
        // A read-only parameter is hidden too; the step count is truncated toward zero.
        {{7, STR16("Meter"), 0.0f, 4.0f, 2.0f, 4.9f, 1},
         ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden,
         4,
         0.5},
        {{8, STR16("Level"), -10.0f, 10.0f, 5.0f, 0.5f, 0}, ParameterInfo::kCanAutomate, 0, 0.75},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description.id);
        ParameterContainer parameters;
        Parameter* parameter = addRangeParameter(parameters, c.description);
        ASSERT_NE(parameter, nullptr);
        ASSERT_EQ(parameters.getParameterCount(), 1);
        EXPECT_EQ(parameters.getParameter(static_cast<ParamID>(c.description.id)), parameter);
        auto* range = FCast<RangeParameter>(parameter);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->getMin(), c.description.minPlain);
        EXPECT_EQ(range->getMax(), c.description.maxPlain);
        const ParameterInfo& info = parameter->getInfo();
        EXPECT_EQ(toU16(info.title), toU16(c.description.title));
        EXPECT_EQ(toU16(info.units), u"");
        EXPECT_EQ(toU16(info.shortTitle), u"");
        EXPECT_EQ(info.unitId, kRootUnitId);
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.stepCount, c.stepCount);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, c.defaultNormalized);
        EXPECT_DOUBLE_EQ(parameter->getNormalized(), c.defaultNormalized);
    }
}

}  // namespace
}  // namespace Dravlin::Testing
