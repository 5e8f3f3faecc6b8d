// The data browser in an offscreen frame, with a delegate that records what it is asked.

#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cdatabrowser.h"
#include "ui/views/cscrollbar.h"
#include "ui/views/databrowserdelegateadapter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Ui::Testing {
namespace {

constexpr CColor kBackground(20, 20, 20);
constexpr CColor kHeaderColor(0, 206, 255);
constexpr CColor kEvenRow(90, 0, 0);
constexpr CColor kOddRow(0, 90, 0);
constexpr CColor kLine(255, 255, 255);

// Five columns, 400 points together; rows of 24.
const CCoord kWidths[] = {100, 90, 70, 70, 70};

class RecordingDelegate : public DataBrowserDelegateAdapter
{
public:
    struct Drawn
    {
        int32_t row;  // -1 for a header
        int32_t column;
        CRect size;
        int32_t flags;
    };

    explicit RecordingDelegate(int32_t rows = 10)
    : rows(rows)
    {
    }
    ~RecordingDelegate() override
    {
        if (deleted)
            *deleted = true;
    }

    int32_t dbGetNumRows(CDataBrowser*) override
    {
        calls.push_back("rows");
        return rows;
    }
    int32_t dbGetNumColumns(CDataBrowser*) override { return 5; }
    CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser*) override
    {
        return index >= 0 && index < 5 ? kWidths[index] : 70;
    }
    CCoord dbGetRowHeight(CDataBrowser*) override { return 24; }
    bool dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser*) override
    {
        width = 1;
        color = kLine;
        return lines;
    }
    void dbAttached(CDataBrowser* browser) override
    {
        calls.push_back("attached");
        heightWhenAttached = browser->getContainerSize().getHeight();
    }
    void dbRemoved(CDataBrowser*) override { calls.push_back("removed"); }
    void dbDrawHeader(CDrawContext* context, const CRect& size, int32_t column, int32_t flags,
                      CDataBrowser*) override
    {
        drawn.push_back({-1, column, size, flags});
        context->setFillColor(kHeaderColor);
        context->drawRect(size, kDrawFilled);
    }
    void dbDrawCell(CDrawContext* context, const CRect& size, int32_t row, int32_t column, int32_t flags,
                    CDataBrowser*) override
    {
        drawn.push_back({row, column, size, flags});
        if (!paintCells)
            return;
        context->setFillColor(row % 2 ? kOddRow : kEvenRow);
        context->drawRect(size, kDrawFilled);
    }
    CMouseEventResult dbOnMouseDown(const CPoint& where, const CButtonState& buttons, int32_t row,
                                    int32_t column, CDataBrowser* browser) override
    {
        presses.push_back({row, column, CRect(where, CPoint()), buttons()});
        return DataBrowserDelegateAdapter::dbOnMouseDown(where, buttons, row, column, browser);
    }
    void dbSelectionChanged(CDataBrowser*) override { ++selectionChanges; }

    std::vector<Drawn> cells() const
    {
        std::vector<Drawn> result;
        for (const Drawn& each : drawn)
        {
            if (each.row >= 0)
                result.push_back(each);
        }
        return result;
    }
    size_t headerCount() const { return drawn.size() - cells().size(); }

    int32_t rows;
    bool lines = false;
    bool paintCells = true;
    bool* deleted = nullptr;
    std::vector<std::string> calls;
    std::vector<Drawn> drawn;
    std::vector<Drawn> presses;  // the point in size's top left, the buttons in flags
    int32_t selectionChanges = 0;
    CCoord heightWhenAttached = -1;
};

// The browser's place in the frame: 420 x 300, as an editor would show it.
constexpr CRect kPlace(10, 10, 430, 310);
constexpr int32_t kTableStyle = CDataBrowser::kDrawHeader | CScrollView::kOverlayScrollbars
                                | CScrollView::kDontDrawFrame | CScrollView::kVerticalScrollbar;

class DataBrowsing : public testing::Test
{
protected:
    // Made and styled the way a client sets one up: style and bar after construction.
    // The delegate keeps the rows and settings a test gave it; its records start afresh.
    void open(int32_t style = kTableStyle)
    {
        frame.reset();
        delegate.calls.clear();
        delegate.drawn.clear();
        delegate.presses.clear();
        delegate.selectionChanges = 0;
        frame = std::make_unique<OffscreenFrame>(CRect(0, 0, 440, 320));
        browser = new CDataBrowser(CRect(0, 0, 420, 300), &delegate, 0, 16, nullptr);
        browser->setBackgroundColor(kBackground);
        browser->setStyle(style);
        browser->setScrollbarWidth(12);
        if (CScrollbar* bar = browser->getVerticalScrollbar())
        {
            bar->setBackgroundColor(CColor(200, 200, 200, 20));
            bar->setFrameColor(CColor(200, 200, 200, 20));
            bar->setScrollerColor(CColor(200, 200, 200, 200));
        }
        browser->setViewSize(kPlace);
        EXPECT_TRUE(delegate.calls.empty()) << "the delegate is not asked before the browser is attached";
        (*frame)->addView(browser);
        redrawAll();
    }
    void redrawAll()
    {
        (*frame)->invalid();
        delegate.drawn.clear();
        frame->render();
    }
    CColor pixel(CCoord x, CCoord y) const { return frame->pixel(static_cast<int>(x), static_cast<int>(y)); }

    RecordingDelegate delegate;
    std::unique_ptr<OffscreenFrame> frame;
    CDataBrowser* browser = nullptr;
};

// Every row of [first, end) once with all five columns in their places, and nothing else.
void expectRowsDrawn(const RecordingDelegate& delegate, int32_t first, int32_t end, const char* name)
{
    const CCoord lefts[] = {0, 100, 190, 260, 330, 400};
    std::map<int32_t, std::vector<int32_t>> columnsByRow;
    for (const auto& cell : delegate.cells())
    {
        columnsByRow[cell.row].push_back(cell.column);
        const CCoord top = cell.row * 24.0;
        EXPECT_EQ(cell.size, CRect(lefts[cell.column], top, lefts[cell.column + 1], top + 24)) << name;
    }
    ASSERT_EQ(columnsByRow.size(), static_cast<size_t>(end - first)) << name;
    EXPECT_EQ(columnsByRow.begin()->first, first) << name;
    EXPECT_EQ(columnsByRow.rbegin()->first, end - 1) << name;
    for (const auto& [row, columns] : columnsByRow)
        EXPECT_EQ(columns, (std::vector<int32_t>{0, 1, 2, 3, 4})) << name << ", row " << row;
}

TEST_F(DataBrowsing, OnlyTheRowsThatShowAreAskedFor)
{
    // 276 points show below the header: 11.5 rows.
    struct Case
    {
        const char* name;
        int32_t rows;
        CCoord offset;
        float wheel;
        int32_t first;
        int32_t end;
    } cases[] = {
        {"ten rows", 10, 0, 0, 0, 10},
        {"a million, in the middle", 1000000, 12000000, 0, 500000, 500012},
        {"a million, half a row further", 1000000, 12000012, 0, 500000, 500012},
        {"a million, past the end", 1000000, 1e9, 0, 999988, 1000000},
        {"a million, two notches down", 1000000, 0, -2, 6, 18},
    };
    for (const Case& c : cases)
    {
        delegate.rows = c.rows;
        open();
        if (c.wheel != 0)
        {
            EXPECT_TRUE(frame->window().wheel(kPlace.left + 50, kPlace.top + 100, c.wheel, 0));
        }
        else
            browser->setScrollOffset(CPoint(0, c.offset));
        redrawAll();
        expectRowsDrawn(delegate, c.first, c.end, c.name);
    }
}

TEST_F(DataBrowsing, ARedrawOfOneRowAsksForThatRowAlone)
{
    delegate.rows = 1000000;
    open();
    browser->setScrollOffset(CPoint(0, 24 * 1000));
    redrawAll();
    delegate.drawn.clear();
    browser->setSelectedRow(1003);
    frame->render();
    expectRowsDrawn(delegate, 1003, 1004, "the selected row");
    for (const auto& cell : delegate.cells())
        EXPECT_EQ(cell.flags, IDataBrowserDelegate::kRowSelected);
    EXPECT_EQ(delegate.headerCount(), 0u);
}

TEST_F(DataBrowsing, NoRowAtOrBeyondTheCountOfTheLastLayout)
{
    struct Case
    {
        bool rememberSelection;
        int32_t rows;
        int32_t selected;
    } cases[] = {
        {true, 3, CDataBrowser::kNoSelection},
        {true, 600, 500},
        {false, 600, CDataBrowser::kNoSelection},
        {true, 0, CDataBrowser::kNoSelection},
    };
    for (const Case& c : cases)
    {
        delegate.rows = 1000000;
        open();
        browser->setScrollOffset(CPoint(0, 1e9));
        browser->setSelectedRow(500);
        redrawAll();
        const int32_t changes = delegate.selectionChanges;

        delegate.rows = c.rows;
        browser->recalculateLayout(c.rememberSelection);
        EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 400, c.rows * 24.0));
        EXPECT_EQ(browser->getScrollOffset().y, std::max(0.0, c.rows * 24.0 - 276));
        EXPECT_EQ(browser->getSelectedRow(), c.selected);
        EXPECT_EQ(delegate.selectionChanges, changes + (c.selected == 500 ? 0 : 1));
        redrawAll();
        for (const auto& cell : delegate.cells())
            ASSERT_LT(cell.row, c.rows);
        if (c.rows > 0)
        {
            EXPECT_EQ(delegate.cells().back().row, c.rows - 1);
        }
        else
        {
            EXPECT_TRUE(delegate.cells().empty());
        }
    }
}

TEST_F(DataBrowsing, HeaderOnlyWithItsStyleAndFixedAtTheTop)
{
    for (const bool header : {true, false})
    {
        delegate.rows = 1000;
        open(header ? kTableStyle : kTableStyle & ~CDataBrowser::kDrawHeader);
        const CCoord rowsTop = kPlace.top + (header ? 24 : 0);
        ASSERT_EQ(delegate.headerCount(), header ? 5u : 0u);
        CCoord left = 0;
        for (const auto& each : delegate.drawn)
        {
            if (each.row >= 0)
                continue;
            EXPECT_EQ(each.size, CRect(left, 0, left + kWidths[each.column], 24));
            left += kWidths[each.column];
        }
        EXPECT_EQ(pixel(kPlace.left + 5, rowsTop + 5), kEvenRow);
        EXPECT_EQ(pixel(kPlace.left + 5, rowsTop + 24 + 5), kOddRow);
        if (header)
        {
            EXPECT_EQ(pixel(kPlace.left + 5, kPlace.top + 5), kHeaderColor);
        }

        const std::vector<RecordingDelegate::Drawn> before = delegate.drawn;
        browser->setScrollOffset(CPoint(0, 24 * 101));
        redrawAll();
        EXPECT_EQ(pixel(kPlace.left + 5, rowsTop + 5), kOddRow) << "row 101 is at the top";
        if (!header)
            continue;
        EXPECT_EQ(pixel(kPlace.left + 5, kPlace.top + 5), kHeaderColor);
        std::vector<CRect> headersBefore, headersAfter;
        for (const auto& each : before)
            if (each.row < 0)
                headersBefore.push_back(each.size);
        for (const auto& each : delegate.drawn)
            if (each.row < 0)
                headersAfter.push_back(each.size);
        EXPECT_EQ(headersAfter, headersBefore);
    }
}

TEST_F(DataBrowsing, StyleSetAfterConstructionGivesAnOverlaidBarBelowTheHeader)
{
    open();
    CScrollbar* bar = browser->getVerticalScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(browser->getHorizontalScrollbar(), nullptr);
    EXPECT_EQ(bar->getViewSize(), CRect(408, 24, 420, 300));
    EXPECT_EQ(browser->getVisibleContentRect(), CRect(0, 0, 420, 276));
    EXPECT_EQ(pixel(kPlace.left, kPlace.bottom - 1), kBackground) << "no frame";
}

TEST_F(DataBrowsing, AttachedAfterTheLayoutAndRemovedOnRemoval)
{
    for (const bool byClosing : {false, true})
    {
        delegate.rows = 10;
        open();
        ASSERT_FALSE(delegate.calls.empty());
        EXPECT_EQ(delegate.calls.front(), "rows");
        EXPECT_EQ(delegate.calls.back(), "attached");
        EXPECT_EQ(delegate.heightWhenAttached, 240);
        delegate.calls.clear();
        if (byClosing)
            frame.reset();
        else
            (*frame)->removeView(browser);
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"removed"});
    }
}

TEST_F(DataBrowsing, TheBrowserLeavesItsDelegateAlive)
{
    bool deleted = false;
    auto* own = new RecordingDelegate(10);
    own->deleted = &deleted;
    {
        OffscreenFrame frame(CRect(0, 0, 440, 320));
        frame->addView(new CDataBrowser(kPlace, own, kTableStyle));
        frame.render();
    }
    EXPECT_FALSE(deleted);
    EXPECT_EQ(own->calls.back(), "removed");
    delete own;
    EXPECT_TRUE(deleted);
}

TEST_F(DataBrowsing, AClickSelectsTheRowUnderThePointerInScrolledCoordinates)
{
    // Points are in the browser's own coordinates; the rows start 24 below its top. The
    // delegate hears of a press on a cell (row and column), the selection follows the left button.
    struct Case
    {
        const char* name;
        CCoord offset;
        CPoint at;
        int32_t buttons;
        int32_t selected;
        int32_t row;
        int32_t column;
    } cases[] = {
        {"first cell", 0, CPoint(5, 29), kLButton, 0, 0, 0},
        {"fourth row, second column", 0, CPoint(150, 24 + 3 * 24 + 1), kLButton, 3, 3, 1},
        {"scrolled by a part of a row", 1000, CPoint(395, 34), kLButton, 42, 42, 4},
        {"a million rows down", 12000000, CPoint(195, 24 + 47), kLButton, 500001, 500001, 2},
        {"right of the last column", 0, CPoint(401, 29), kLButton, -1, -1, -1},
        {"on the scrollbar", 0, CPoint(414, 29), kLButton, -1, -1, -1},
        {"on the header", 0, CPoint(5, 10), kLButton, -1, -1, -1},
        {"right button", 0, CPoint(5, 29), kRButton, -1, 0, 0},
    };
    for (const Case& c : cases)
    {
        delegate.rows = 1000000;
        open();
        browser->setScrollOffset(CPoint(0, c.offset));
        frame->window().mouseDown(kPlace.left + c.at.x, kPlace.top + c.at.y, c.buttons);
        frame->window().mouseUp(kPlace.left + c.at.x, kPlace.top + c.at.y, c.buttons);
        EXPECT_EQ(browser->getSelectedRow(), c.selected) << c.name;
        EXPECT_EQ(delegate.selectionChanges, c.selected >= 0 ? 1 : 0) << c.name;
        if (c.row < 0)
        {
            EXPECT_TRUE(delegate.presses.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(delegate.presses.size(), 1u) << c.name;
        const auto& press = delegate.presses.front();
        EXPECT_EQ(press.row, c.row) << c.name;
        EXPECT_EQ(press.column, c.column) << c.name;
        EXPECT_EQ(press.flags, c.buttons) << c.name;
        // The point in the cells' coordinates.
        EXPECT_EQ(press.size.getTopLeft(), CPoint(c.at.x, c.at.y - 24 + c.offset)) << c.name;
    }
}

TEST_F(DataBrowsing, LinesFollowTheStyleAndTheDelegate)
{
    struct Case
    {
        int32_t style;
        bool delegateDrawsLines;
        bool rowLine;
        bool columnLine;
    } cases[] = {
        {0, true, false, false},
        {CDataBrowser::kDrawRowLines, true, true, false},
        {CDataBrowser::kDrawColumnLines, true, false, true},
        {CDataBrowser::kDrawRowLines | CDataBrowser::kDrawColumnLines, false, false, false},
    };
    for (const Case& c : cases)
    {
        delegate.rows = 10;
        delegate.paintCells = false;
        delegate.lines = c.delegateDrawsLines;
        open(kTableStyle | c.style);
        // Row 0's bottom line and column 0's right line, each inside its row or column.
        const CCoord rowsTop = kPlace.top + 24;
        EXPECT_EQ(pixel(kPlace.left + 50, rowsTop + 23) == kLine, c.rowLine) << c.style;
        EXPECT_EQ(pixel(kPlace.left + 50, rowsTop + 22), kBackground) << c.style;
        EXPECT_EQ(pixel(kPlace.left + 99, rowsTop + 12) == kLine, c.columnLine) << c.style;
        EXPECT_EQ(pixel(kPlace.left + 100, rowsTop + 12), kBackground) << c.style;
    }
}

}  // namespace
}  // namespace Ui::Testing
