#include "editor/single_event_table_delegate.h"

#include "ui/views/cdatabrowser.h"

namespace Dravlin {

SingleEventTableDelegate::SingleEventTableDelegate(Take&& take)
: take(std::move(take))
, headerFont(Ui::makeOwned<Ui::CFontDesc>("RocketRegular", 14))
, bodyFont(Ui::makeOwned<Ui::CFontDesc>("RocketRegular", 12))
, timeFont(Ui::makeOwned<Ui::CFontDesc>("PaperMono-Regular", 12))
{
}

SingleEventTableDelegate::~SingleEventTableDelegate() = default;

void SingleEventTableDelegate::setTake(Take newTake)
{
    take = std::move(newTake);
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
    return static_cast<int32_t>(take.events.size());
}

int32_t SingleEventTableDelegate::dbGetNumColumns(Ui::CDataBrowser*)
{
    return 5;
}

bool SingleEventTableDelegate::dbGetColumnDescription(int32_t, Ui::CCoord& minWidth, Ui::CCoord&, Ui::CDataBrowser*)
{
    minWidth = 70;
    return true;
}

Ui::CCoord SingleEventTableDelegate::dbGetCurrentColumnWidth(int32_t index, Ui::CDataBrowser*)
{
    return index == 0 ? 100 : index == 1 ? 90 : 70;
}

Ui::CCoord SingleEventTableDelegate::dbGetRowHeight(Ui::CDataBrowser*)
{
    return 24;
}

void SingleEventTableDelegate::dbAttached(Ui::CDataBrowser* attachedTo)
{
    browser = attachedTo;
}

void SingleEventTableDelegate::dbRemoved(Ui::CDataBrowser*)
{
    browser = nullptr;
}

void SingleEventTableDelegate::dbDrawHeader(Ui::CDrawContext*, const Ui::CRect&, int32_t, int32_t, Ui::CDataBrowser*)
{
}

void SingleEventTableDelegate::dbDrawCell(Ui::CDrawContext*, const Ui::CRect&, int32_t, int32_t, int32_t,
                                          Ui::CDataBrowser*)
{
}

void SingleEventTableDelegate::dbSelectionChanged(Ui::CDataBrowser*)
{
}

}  // namespace Dravlin
