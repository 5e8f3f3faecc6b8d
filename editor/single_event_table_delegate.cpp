#include "editor/single_event_table_delegate.h"

#include "editor/event_cell_text.h"
#include "editor/event_table_columns.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cdatabrowser.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Dravlin {

SingleEventTableDelegate::SingleEventTableDelegate(Take&& take)
: take(std::move(take))
, headerFont(Ui::makeOwned<Ui::CFontDesc>("RocketRegular", 14, Ui::kNormalFace))
, bodyFont(Ui::makeOwned<Ui::CFontDesc>("RocketRegular", 12, Ui::kNormalFace))
, timeFont(Ui::makeOwned<Ui::CFontDesc>("PaperMono-Regular", 12, Ui::kNormalFace))
{
}

// The members' order releases the time, body and header fonts, in that order, then the events.
SingleEventTableDelegate::~SingleEventTableDelegate() = default;

void SingleEventTableDelegate::setTake(Take newTake)
{
    take.startTime = newTake.startTime;
    take.sampleRate = newTake.sampleRate;
    take.events = std::move(newTake.events);
    // The row count and the scroll range follow at once, so that no cell beyond the new
    // events is ever asked for.
    if (browser)
        browser->recalculateLayout(false);
}

void SingleEventTableDelegate::setHeaderFont(Ui::CFontDesc* font)
{
    headerFont = font;
}

void SingleEventTableDelegate::setBodyFont(Ui::CFontDesc* font)
{
    bodyFont = font;
}

int32_t SingleEventTableDelegate::dbGetNumRows(Ui::CDataBrowser*)
{
    return static_cast<int32_t>(std::min<size_t>(take.events.size(), INT32_MAX));
}

int32_t SingleEventTableDelegate::dbGetNumColumns(Ui::CDataBrowser*)
{
    return kEventTableColumnCount;
}

bool SingleEventTableDelegate::dbGetColumnDescription(int32_t, Ui::CCoord& minWidth, Ui::CCoord&,
                                                      Ui::CDataBrowser*)
{
    minWidth = kEventTableNarrowWidth;
    return true;
}

Ui::CCoord SingleEventTableDelegate::dbGetCurrentColumnWidth(int32_t index, Ui::CDataBrowser*)
{
    return eventTableColumnWidth(index);
}

Ui::CCoord SingleEventTableDelegate::dbGetRowHeight(Ui::CDataBrowser*)
{
    return kEventTableRowHeight;
}

void SingleEventTableDelegate::dbAttached(Ui::CDataBrowser* attachedTo)
{
    browser = attachedTo;
}

void SingleEventTableDelegate::dbRemoved(Ui::CDataBrowser*)
{
    browser = nullptr;
}

void SingleEventTableDelegate::dbDrawHeader(Ui::CDrawContext* context, const Ui::CRect& size, int32_t column,
                                            int32_t, Ui::CDataBrowser*)
{
    // An empty take shows an empty header row.
    if (take.events.empty())
        return;
    context->setFont(headerFont.get(), 0, -1);
    context->setFontColor(kEventTableHeaderColour);
    context->drawString(eventTableColumnTitle(column), size, Ui::kLeftText, true);
}

void SingleEventTableDelegate::dbDrawCell(Ui::CDrawContext* context, const Ui::CRect& size, int32_t row,
                                          int32_t column, int32_t, Ui::CDataBrowser*)
{
    // The browser asks only for rows of its last layout, which setTake renews; a row outside
    // the take is still never read.
    if (row < 0 || static_cast<size_t>(row) >= take.events.size())
        return;
    const EventCellText text = eventCellText(take.events[static_cast<size_t>(row)], column);
    context->setFont((column == 0 ? timeFont : bodyFont).get(), 0, -1);
    context->setFontColor(kEventTableCellColour);
    context->drawString(text.c_str(), size, Ui::kLeftText, true);
}

void SingleEventTableDelegate::dbSelectionChanged(Ui::CDataBrowser*) {}

}  // namespace Dravlin
