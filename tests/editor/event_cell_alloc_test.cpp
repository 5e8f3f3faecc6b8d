// Its own test program: it counts every allocation. A frame of the event table draws a cell
// per column of each visible row; none of them may allocate.

#include "editor/event_cell_text.h"
#include "editor/single_event_table_delegate.h"
#include "tests/editor/view_drawing.h"
#include "tests/support/allocation_counter.h"
#include "ui/views/cview.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dravlin::Testing {
namespace {

std::vector<RecordedEvent> everyKind()
{
    std::vector<uint8_t> longSysex(100, 0x21);
    longSysex.front() = 0xF0;
    longSysex.back() = 0xF7;
    const std::vector<std::vector<uint8_t>> messages = {
        {0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x40}, {0xA2, 0x3C, 0x20},       {0xB0, 0x07, 0x64}, {0xC0, 0x05},
        {0xD2, 0x40},       {0xE0, 0x00, 0x40}, {0xF0, 0x7E, 0x7F, 0xF7}, {0xB5, 0x7B, 0x00}, {},
        longSysex};
    std::vector<RecordedEvent> events;
    for (size_t i = 0; i < messages.size(); ++i)
        events.push_back(RecordedEvent{messages[i], 0, 120, -3.7 + 1e9 * static_cast<double>(i)});
    return events;
}

TEST(EventCellAllocations, CellTextsAreMadeInPlace)
{
    ASSERT_EQ(allocationsDuring([] { ::operator delete(::operator new(16)); }), 1)
        << "the counter is in place";
    const std::vector<RecordedEvent> events = everyKind();
    for (const RecordedEvent& event : events)
    {
        for (int32_t column = -1; column <= 5; ++column)
        {
            EventCellText text;
            EXPECT_EQ(allocationsDuring([&] { text = eventCellText(event, column); }), 0) << column;
            EXPECT_NE(text.c_str(), nullptr);
        }
    }
}

// Calls the delegate's cell drawing from within a real frame's drawing.
class CellsView : public Ui::CView
{
public:
    CellsView(SingleEventTableDelegate& delegate, int32_t rows)
    : CView(Ui::CRect(0, 0, 400, 24.0 * rows))
    , delegate(delegate)
    , rows(rows)
    {
    }
    void draw(Ui::CDrawContext* context) override
    {
        // The first cell warms the context's text layout up.
        delegate.dbDrawCell(context, Ui::CRect(0, 0, 100, 24), 0, 0, 0, nullptr);
        allocations = allocationsDuring([&] {
            for (int32_t row = 0; row < rows; ++row)
                for (int32_t column = 0; column < 5; ++column)
                    delegate.dbDrawCell(context, Ui::CRect(0, 24.0 * row, 100, 24.0 * (row + 1)), row, column,
                                        0, nullptr);
        });
    }

    SingleEventTableDelegate& delegate;
    int32_t rows;
    long allocations = -1;

protected:
    ~CellsView() override = default;
};

TEST(EventCellAllocations, DrawingACellAllocatesNothing)
{
    Take take;
    for (const RecordedEvent& event : everyKind())
        take.events.push_back(event);
    const int32_t rows = static_cast<int32_t>(take.events.size());
    SingleEventTableDelegate delegate(std::move(take));
    auto frame = editorFrame(Ui::CRect(0, 0, 400, 24.0 * rows));
    auto* view = new CellsView(delegate, rows);
    (*frame)->addView(view);
    frame->render();
    EXPECT_EQ(view->allocations, 0);
}

}  // namespace
}  // namespace Dravlin::Testing
