// The event table's delegate inside a real data browser, drawn offscreen.

#include "editor/single_event_table_delegate.h"

#include "editor/event_cell_text.h"
#include "tests/editor/event_table_browser.h"
#include "tests/editor/view_drawing.h"
#include "ui/drawing/cdrawcontext.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Dravlin::Testing {
namespace {

using Ui::CColor;
using Ui::CRect;

constexpr CColor kTableBackground(20, 20, 20, 255);
constexpr CColor kHeaderColour(0, 206, 255, 255);
constexpr CColor kCellColour(191, 191, 191, 255);
constexpr int kColumnLefts[] = {0, 100, 190, 260, 330, 400};

static_assert(Ui::CDataBrowser::kDrawHeader + Ui::CScrollView::kOverlayScrollbars
                      + Ui::CScrollView::kDontDrawFrame + Ui::CScrollView::kVerticalScrollbar
                  == 534,
              "the table's style");

Take takeOf(size_t count, std::vector<uint8_t> bytes = {0x90, 0x3C, 0x64})
{
    Take take;
    take.startTime = 1700000000000;
    take.sampleRate = 48000;
    for (size_t i = 0; i < count; ++i)
        take.events.push_back(
            RecordedEvent{bytes, static_cast<int64_t>(i) * 100, 120, 0.25 * static_cast<double>(i)});
    return take;
}

// Notes what the browser asks for and draws as the delegate would.
class WatchedDelegate : public SingleEventTableDelegate
{
public:
    using SingleEventTableDelegate::SingleEventTableDelegate;

    struct Cell
    {
        int32_t row, column;
        CRect size;
    };
    void dbDrawCell(Ui::CDrawContext* context, const CRect& size, int32_t row, int32_t column, int32_t flags,
                    Ui::CDataBrowser* browser) override
    {
        cells.push_back({row, column, size});
        SingleEventTableDelegate::dbDrawCell(context, size, row, column, flags, browser);
    }
    void dbDrawHeader(Ui::CDrawContext* context, const CRect& size, int32_t column, int32_t flags,
                      Ui::CDataBrowser* browser) override
    {
        headers.push_back({-1, column, size});
        SingleEventTableDelegate::dbDrawHeader(context, size, column, flags, browser);
    }
    int32_t highestRowAsked() const
    {
        int32_t highest = -1;
        for (const Cell& cell : cells)
            highest = std::max(highest, cell.row);
        return highest;
    }

    std::vector<Cell> cells;
    std::vector<Cell> headers;
};

// Draws whatever the test asks, for pictures to compare the table's with.
class SketchView : public Ui::CView
{
public:
    SketchView(const CRect& size, std::function<void(Ui::CDrawContext*)> sketch)
    : CView(size)
    , sketch(std::move(sketch))
    {
    }
    void draw(Ui::CDrawContext* context) override { sketch(context); }

private:
    std::function<void(Ui::CDrawContext*)> sketch;
};

class EventTable : public testing::Test
{
protected:
    // A new delegate; a browser showing the one before goes first.
    WatchedDelegate& delegateOf(Take take)
    {
        frame.reset();
        current = std::make_unique<WatchedDelegate>(std::move(take));
        return *current;
    }
    // The delegate's browser in a frame of its own size; the frame holds the only reference.
    Ui::CDataBrowser* show(WatchedDelegate& shown)
    {
        frame = editorFrame(CRect(0, 0, 420, 300));
        Ui::CDataBrowser* browser = makeEventTableBrowser(&shown);
        (*frame)->addView(browser);
        return browser;
    }

    // The delegate outlives the browser, as its keeper sees to in the editor.
    std::unique_ptr<WatchedDelegate> current;
    std::unique_ptr<Ui::Testing::OffscreenFrame> frame;
};

TEST_F(EventTable, AnswersTheBrowsersQuestions)
{
    WatchedDelegate& delegate = delegateOf(takeOf(40));
    EXPECT_EQ(delegate.dbGetNumRows(nullptr), 40);
    EXPECT_EQ(delegate.dbGetNumColumns(nullptr), 5);
    const Ui::CCoord widths[] = {100, 90, 70, 70, 70, 70, 70};
    for (int32_t column = 0; column < 7; ++column)
    {
        EXPECT_EQ(delegate.dbGetCurrentColumnWidth(column, nullptr), widths[column]) << column;
        Ui::CCoord minimum = 5, maximum = 333;
        EXPECT_TRUE(delegate.dbGetColumnDescription(column, minimum, maximum, nullptr));
        EXPECT_EQ(minimum, 70);
        EXPECT_EQ(maximum, 333) << "the maximum is left as it was";
    }
    EXPECT_EQ(delegate.dbGetCurrentColumnWidth(-1, nullptr), 70);
    EXPECT_EQ(delegate.dbGetRowHeight(nullptr), 24);
    EXPECT_EQ(delegate.dbGetHeaderHeight(nullptr), 24);
    EXPECT_EQ(delegate.getBrowser(), nullptr);

    EXPECT_STREQ(delegate.getHeaderFont()->getName().c_str(), "RocketRegular");
    EXPECT_EQ(delegate.getHeaderFont()->getSize(), 14);
    EXPECT_STREQ(delegate.getBodyFont()->getName().c_str(), "RocketRegular");
    EXPECT_EQ(delegate.getBodyFont()->getSize(), 12);
    EXPECT_STREQ(delegate.getTimeFont()->getName().c_str(), "PaperMono-Regular");
    EXPECT_EQ(delegate.getTimeFont()->getSize(), 12);
    for (Ui::CFontDesc* font : {delegate.getHeaderFont(), delegate.getBodyFont(), delegate.getTimeFont()})
    {
        EXPECT_EQ(font->getStyle(), Ui::kNormalFace);
        EXPECT_EQ(font->getNbReference(), 1);
    }
}

TEST_F(EventTable, LaysTheBrowserOutOnAttachingAndDrawsRowsOfTwentyFour)
{
    WatchedDelegate& delegate = delegateOf(takeOf(40));
    Ui::CDataBrowser* browser = show(delegate);
    EXPECT_EQ(delegate.getBrowser(), browser);
    EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 400, 960));

    frame->render();
    // Below the 24-high header, rows 0 to 11 show (the twelfth only in part).
    EXPECT_EQ(delegate.highestRowAsked(), 11);
    for (const WatchedDelegate::Cell& cell : delegate.cells)
    {
        EXPECT_EQ(cell.size, CRect(kColumnLefts[cell.column], 24.0 * cell.row, kColumnLefts[cell.column + 1],
                                   24.0 * (cell.row + 1)));
    }
    ASSERT_EQ(delegate.headers.size(), 5u);
    for (const WatchedDelegate::Cell& header : delegate.headers)
        EXPECT_EQ(header.size, CRect(kColumnLefts[header.column], 0, kColumnLefts[header.column + 1], 24));
}

TEST_F(EventTable, HeaderTitlesShowOnlyWhenTheTakeHasEvents)
{
    show(delegateOf(takeOf(0)));
    frame->render();
    keepPicture(*frame, "event-table-empty");
    // Left of the scrollbar, which the browser draws whether or not there is anything to scroll.
    EXPECT_FALSE(inkWithin(*frame, 0, 0, 400, 300, kTableBackground).any())
        << "an empty take shows an empty header row and no rows";

    show(delegateOf(takeOf(1)));
    frame->render();
    keepPicture(*frame, "event-table-one-event");
    for (int column = 0; column < 5; ++column)
    {
        SCOPED_TRACE(column);
        const Ink ink =
            inkWithin(*frame, kColumnLefts[column], 0, kColumnLefts[column + 1], 24, kTableBackground);
        ASSERT_TRUE(ink.any());
        EXPECT_LE(ink.left, kColumnLefts[column] + 2) << "left-aligned";
        const TextColourFit fit = textColourFit(*frame, kColumnLefts[column], 0, kColumnLefts[column + 1], 24,
                                                kTableBackground, kHeaderColour);
        EXPECT_LE(fit.worstDeviation, 3);
    }
}

TEST_F(EventTable, CellsShowTheirTextsLeftAlignedInTheirColumns)
{
    Take take = takeOf(0);
    take.events.push_back(RecordedEvent{{0x90, 0x3C, 0x64}, 0, 120, 5.375});
    take.events.push_back(RecordedEvent{{0xF0, 0x7E, 0x7F, 0xF7}, 0, 120, -0.5});
    take.events.push_back(RecordedEvent{{0xE3, 0x00, 0x40}, 0, 120, 100});
    const Take copy = take;
    WatchedDelegate& delegate = delegateOf(std::move(take));
    show(delegate);
    frame->render();
    keepPicture(*frame, "event-table-cells");

    // The same texts drawn straight into the same places in the fonts the table names for them.
    auto reference = editorFrame(CRect(0, 0, 420, 300));
    (*reference)->addView(new SketchView(CRect(0, 0, 420, 300), [&](Ui::CDrawContext* context) {
        context->setFillColor(kTableBackground);
        context->drawRect(CRect(0, 0, 420, 300), Ui::kDrawFilled);
        for (int32_t column = 0; column < 5; ++column)
        {
            const char* const titles[] = {"TIME", "TYPE", "CHANNEL", "NOTE", "VELOCITY"};
            context->setFont(delegate.getHeaderFont());
            context->setFontColor(kHeaderColour);
            context->drawString(titles[column], CRect(kColumnLefts[column], 0, kColumnLefts[column + 1], 24),
                                Ui::kLeftText);
            for (size_t row = 0; row < copy.events.size(); ++row)
            {
                const CRect cell(kColumnLefts[column], 24.0 * (row + 1), kColumnLefts[column + 1],
                                 24.0 * (row + 2));
                context->setFont(column == 0 ? delegate.getTimeFont() : delegate.getBodyFont());
                context->setFontColor(kCellColour);
                context->drawString(eventCellText(copy.events[row], column).c_str(), cell, Ui::kLeftText);
            }
        }
    }));
    reference->render();
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            differing += frame->pixel(x, y) != reference->pixel(x, y);
    EXPECT_EQ(differing, 0);
    const TextColourFit fit = textColourFit(*frame, 0, 24, 400, 96, kTableBackground, kCellColour);
    EXPECT_LE(fit.worstDeviation, 3);
    EXPECT_TRUE(inkWithin(*frame, 0, 24, 400, 96, kTableBackground).any());
}

TEST_F(EventTable, SetTakeLaysAnAttachedBrowserOutAtOnce)
{
    WatchedDelegate& delegate = delegateOf(takeOf(40));
    Ui::CDataBrowser* browser = show(delegate);
    browser->setScrollOffset(Ui::CPoint(0, 960 - 276));
    frame->render();
    EXPECT_EQ(delegate.highestRowAsked(), 39);

    delegate.setTake(takeOf(3));
    EXPECT_EQ(delegate.getTake().events.size(), 3u);
    EXPECT_EQ(delegate.getTake().startTime, 1700000000000);
    EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 400, 72)) << "before anything is drawn";
    EXPECT_EQ(browser->getScrollOffset().y, 0);
    delegate.cells.clear();
    frame->render();
    EXPECT_EQ(delegate.highestRowAsked(), 2) << "no row beyond the new take is asked for";

    delegate.setTake(takeOf(100000));
    EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 400, 2400000));
    delegate.setTake(takeOf(0));
    delegate.cells.clear();
    frame->render();
    EXPECT_TRUE(delegate.cells.empty());
    EXPECT_FALSE(inkWithin(*frame, 0, 0, 400, 300, kTableBackground).any());
}

TEST_F(EventTable, ARemovedBrowserIsForgottenAndSetTakeOnlyStores)
{
    WatchedDelegate& delegate = delegateOf(takeOf(40));
    Ui::CDataBrowser* browser = show(delegate);
    frame->render();
    // The frame holds the browser's only reference: removing it destroys the browser, so any
    // later call on it would be caught by the address checker.
    (*frame)->removeView(browser, true);
    EXPECT_EQ(delegate.getBrowser(), nullptr);

    Take next = takeOf(7);
    next.startTime = 42;
    next.sampleRate = 44100;
    delegate.setTake(std::move(next));
    EXPECT_EQ(delegate.getTake().events.size(), 7u);
    EXPECT_EQ(delegate.getTake().startTime, 42);
    EXPECT_EQ(delegate.getTake().sampleRate, 44100);
    EXPECT_EQ(delegate.dbGetNumRows(nullptr), 7);

    // Attached again, the new browser shows the stored take.
    Ui::CDataBrowser* again = makeEventTableBrowser(&delegate);
    (*frame)->addView(again);
    EXPECT_EQ(delegate.getBrowser(), again);
    EXPECT_EQ(again->getContainerSize(), CRect(0, 0, 400, 168));
}

TEST_F(EventTable, FontsAreReplacedWithTheirReferences)
{
    WatchedDelegate& delegate = delegateOf(takeOf(5));
    Ui::SharedPointer<Ui::CFontDesc> defaultHeader = delegate.getHeaderFont();
    EXPECT_EQ(defaultHeader->getNbReference(), 2);
    auto header = Ui::makeOwned<Ui::CFontDesc>("Inter", 11, Ui::kBoldFace);
    auto body = Ui::makeOwned<Ui::CFontDesc>("Inter", 12);
    delegate.setHeaderFont(header);
    delegate.setBodyFont(body);
    EXPECT_EQ(defaultHeader->getNbReference(), 1) << "the old font lost the delegate's reference";
    EXPECT_EQ(header->getNbReference(), 2);
    EXPECT_EQ(delegate.getBodyFont(), body.get());

    // Without header or body font the context's current one is used; the time column keeps its own.
    delegate.setHeaderFont(nullptr);
    delegate.setBodyFont(nullptr);
    EXPECT_EQ(header->getNbReference(), 1);
    EXPECT_EQ(delegate.getHeaderFont(), nullptr);
    show(delegate);
    frame->render();
    EXPECT_TRUE(inkWithin(*frame, 0, 24, 100, 48, kTableBackground).any()) << "the time column is drawn";
}

}  // namespace
}  // namespace Dravlin::Testing
