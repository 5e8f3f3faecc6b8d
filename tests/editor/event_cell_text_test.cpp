#include "editor/event_cell_text.h"

#include "editor/event_kind_names.h"
#include "editor/event_table_columns.h"
#include "recording/event_kind.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

RecordedEvent eventOf(std::vector<uint8_t> bytes, double ppq = 0)
{
    RecordedEvent event;
    event.bytes = bytes;
    event.ppq = ppq;
    event.tempo = 120;
    return event;
}

TEST(EventCellText, TypeChannelNoteAndValueOfEachMessage)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::array<const char*, 4> texts;  // columns 1 to 4
    };
    std::vector<uint8_t> longSysex(40, 0x21);
    longSysex.front() = 0xF0;
    longSysex.back() = 0xF7;
    const Case cases[] = {
        {{0x90, 0x3C, 0x64}, {"On", "1", "C4", "100"}},
        {{0x91, 0x3D, 0x00}, {"Off", "2", "C#4", "0"}},  // a note on of velocity 0 is a note off
        {{0x8F, 0x00, 0x40}, {"Off", "16", "C-1", "64"}},
        {{0x9E, 0x7F, 0x01}, {"On", "15", "G9", "1"}},
        {{0xC0, 0x00}, {"PC", "1", "-", "-"}},
        {{0xB0, 0x65, 0x00}, {"CC", "1", "-", "-"}},
        {{0xA2, 0x3C, 0x20}, {"Poly Pressure", "3", "C4", "32"}},
        {{0xD2, 0x40}, {"Pressure", "3", "-", "64"}},
        {{0xE0, 0x00, 0x40}, {"Pitch", "1", "-", "64"}},
        {{0xEF, 0x7F, 0x7F}, {"Pitch", "16", "-", "127"}},
        {{0xB5, 0x7B, 0x00}, {"All Off", "6", "-", "-"}},
        {{0xF0, 0x7E, 0x7F, 0xF7}, {"Sysex", "-", "-", "-"}},
        {longSysex, {"Sysex", "-", "-", "-"}},
        {{0xF8}, {"Sysex", "-", "-", "-"}},
        // Data bytes above 127: no note has such a number, the value is shown as it came.
        {{0x90, 0x80, 0x64}, {"On", "1", "None", "100"}},
        {{0x90, 0xFF, 0xFF}, {"On", "1", "None", "255"}},
        {{0xA0, 0xC8, 0x90}, {"Poly Pressure", "1", "None", "144"}},
        {{0xD0, 0xC8}, {"Pressure", "1", "-", "200"}},
        // Short and empty messages: a missing data byte counts as 0.
        {{0x93}, {"Off", "4", "C-1", "0"}},
        {{0x93, 0x3C}, {"Off", "4", "C4", "0"}},
        {{0xD5}, {"Pressure", "6", "-", "0"}},
        {{}, {"Other", "-", "-", "-"}},
        {{0x3C, 0x40}, {"Other", "-", "-", "-"}},
        {{0x00}, {"Other", "-", "-", "-"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const RecordedEvent event = eventOf(c.bytes);
        for (int32_t column = 1; column <= 4; ++column)
            EXPECT_STREQ(eventCellText(event, column).c_str(), c.texts[column - 1]) << "column " << column;
        for (int32_t beyond : {-1, 5, 1000})
            EXPECT_STREQ(eventCellText(event, beyond).c_str(), "") << "column " << beyond;
    }
}

TEST(EventCellText, TimeColumnShowsTheMusicalTimeWhateverTheMessage)
{
    EXPECT_STREQ(eventCellText(eventOf({0x90, 0x3C, 0x64}, 5.375), 0).c_str(), "2  2  2  060");
    EXPECT_STREQ(eventCellText(eventOf({}, -0.5), 0).c_str(), "1  1  -1  000");
    EXPECT_STREQ(eventCellText(eventOf({0xF0, 0xF7}, 1e12), 0).c_str(), "2147483647  1  1  000");
}

TEST(EventCellText, KindNamesAndColumns)
{
    const char* const names[] = {"On",       "Off",   "Poly Pressure", "CC",      "PC",
                                 "Pressure", "Pitch", "Sysex",         "All Off", "Other"};
    for (int32_t kind = NoteOn; kind <= Other; ++kind)
        EXPECT_STREQ(eventKindName(kind), names[kind]);
    EXPECT_STREQ(eventKindName(-1), "Other");
    EXPECT_STREQ(eventKindName(10), "Other");

    const char* const titles[] = {"TIME", "TYPE", "CHANNEL", "NOTE", "VELOCITY"};
    const Ui::CCoord widths[] = {100, 90, 70, 70, 70};
    for (int32_t column = 0; column < 5; ++column)
    {
        EXPECT_STREQ(eventTableColumnTitle(column), titles[column]);
        EXPECT_EQ(eventTableColumnWidth(column), widths[column]);
    }
    EXPECT_STREQ(eventTableColumnTitle(5), "");
    EXPECT_STREQ(eventTableColumnTitle(-1), "");
    EXPECT_EQ(eventTableColumnWidth(5), 70);
    EXPECT_EQ(eventTableColumnWidth(-1), 70);
}

}  // namespace
}  // namespace Dravlin
