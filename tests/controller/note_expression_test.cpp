#include "tests/controller/controller_fixture.h"

#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

using NoteExpressions = ControllerTest;

NoteExpressionTypeInfo filled()
{
    NoteExpressionTypeInfo info;
    std::memset(&info, 0xAB, sizeof info);
    return info;
}

bool untouched(const NoteExpressionTypeInfo& info)
{
    const NoteExpressionTypeInfo pattern = filled();
    return std::memcmp(&info, &pattern, sizeof info) == 0;
}

TEST_F(NoteExpressions, SixTypesOnEveryBusAndChannel)
{
    struct Case
    {
        int32 bus;
        int16 channel;
    };
    const Case cases[] = {{0, 0},
                          {0, 15},
                          {1, 3},
                          {-1, -1},
                          {std::numeric_limits<int32>::max(), 16},
                          {0, std::numeric_limits<int16>::min()}};
    for (const Case& c : cases)
        EXPECT_EQ(expressions->getNoteExpressionCount(c.bus, c.channel), 6);
}

TEST_F(NoteExpressions, DescribesEachType)
{
    struct Case
    {
        int32 index;
        NoteExpressionTypeID type;
        double defaultValue;
        int32 flags;
    };
    const Case cases[] = {
        {0, kVolumeTypeID, 0.0, 0},
        {1, kPanTypeID, 0.5, NoteExpressionTypeInfo::kIsBipolar},
        {2, kTuningTypeID, 0.5, NoteExpressionTypeInfo::kIsBipolar},
        {3, kVibratoTypeID, 0.0, 0},
        {4, kExpressionTypeID, 0.0, 0},
        {5, kBrightnessTypeID, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Garbage in the caller's record must not survive: the record is cleared first.
        NoteExpressionTypeInfo info = filled();
        ASSERT_EQ(expressions->getNoteExpressionInfo(3, 9, c.index, info), kResultOk);
        EXPECT_EQ(info.typeId, c.type);
        EXPECT_EQ(info.unitId, -1);
        EXPECT_EQ(info.valueDesc.minimum, 0.0);
        EXPECT_EQ(info.valueDesc.maximum, 1.0);
        EXPECT_EQ(info.valueDesc.defaultValue, c.defaultValue);
        EXPECT_EQ(info.valueDesc.stepCount, 0);
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(toU16(info.title), u"");
        EXPECT_EQ(toU16(info.shortTitle), u"");
        EXPECT_EQ(toU16(info.units), u"");
        EXPECT_EQ(info.associatedParameterId, 0u);
    }
}

TEST_F(NoteExpressions, RefusesIndicesOutOfRangeAndLeavesTheRecordAlone)
{
    for (int32 index : {6, 7, -1, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()})
    {
        SCOPED_TRACE(index);
        NoteExpressionTypeInfo info = filled();
        EXPECT_EQ(expressions->getNoteExpressionInfo(0, 0, index, info), kResultFalse);
        EXPECT_TRUE(untouched(info));
    }
}

TEST_F(NoteExpressions, NoStringConversions)
{
    for (NoteExpressionTypeID type : {0u, 1u, 2u, 5u, 6u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(type);
        String128 text;
        std::fill(std::begin(text), std::end(text), u'#');
        EXPECT_EQ(expressions->getNoteExpressionStringByValue(0, 0, type, 0.5, text), kResultFalse);
        EXPECT_EQ(text[0], u'#');
        EXPECT_EQ(text[127], u'#');

        NoteExpressionValue value = -7.0;
        EXPECT_EQ(expressions->getNoteExpressionValueByString(0, 0, type, STR16("0.5"), value), kResultFalse);
        EXPECT_EQ(value, -7.0);
    }
}

}  // namespace
}  // namespace Dravlin::Testing
