#include "ui/views/cdatabrowser.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cdatabrowserview.h"
#include "ui/views/idatabrowserdelegate.h"

#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

// A delegate's size that is negative or not a number counts as nothing.
CCoord sizeOrZero(CCoord value)
{
    return value > 0 ? value : 0;
}

// floor or ceil of position / step, within [low, high].
int32_t indexWithin(double value, int32_t low, int32_t high)
{
    if (std::isnan(value))
        return low;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

CDataBrowser::CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style,
                           CCoord scrollbarWidth, CBitmap* background)
: CScrollView(size, CRect(), style, scrollbarWidth, background)
, delegate(delegate)
, rows(new CDataBrowserView(CRect(), *this))
{
    // The view's first reference goes to the content, the pointer holds one of its own.
    CScrollView::addView(rows.get());
}

CDataBrowser::~CDataBrowser() = default;

void CDataBrowser::recalculateLayout(bool rememberSelection)
{
    rowCount = 0;
    rowHeight = 0;
    columnEdges.assign(1, 0);
    CCoord headerHeight = 0;
    if (delegate)
    {
        rowCount = std::max<int32_t>(0, delegate->dbGetNumRows(this));
        const int32_t columns = std::max<int32_t>(0, delegate->dbGetNumColumns(this));
        for (int32_t column = 0; column < columns; ++column)
            columnEdges.push_back(columnEdges.back()
                                  + sizeOrZero(delegate->dbGetCurrentColumnWidth(column, this)));
        rowHeight = sizeOrZero(delegate->dbGetRowHeight(this));
        if (getStyle() & kDrawHeader)
            headerHeight = sizeOrZero(delegate->dbGetHeaderHeight(this));
    }
    const CRect contentSize(0, 0, columnEdges.back(), static_cast<CCoord>(rowCount) * rowHeight);
    rows->setViewSize(contentSize);
    setReservedTop(headerHeight);
    setContainerSize(contentSize, true);
    if (!rememberSelection || selectedRow >= rowCount)
        setSelectedRow(kNoSelection);
    invalid();
}

void CDataBrowser::setSelectedRow(int32_t row)
{
    if (row < 0 || row >= rowCount)
        row = kNoSelection;
    if (row == selectedRow)
        return;
    for (const int32_t each : {selectedRow, row})
    {
        if (each >= 0)
            rows->invalidRect(
                CRect(columnEdges.front(), each * rowHeight, columnEdges.back(), (each + 1) * rowHeight));
    }
    selectedRow = row;
    if (delegate)
        delegate->dbSelectionChanged(this);
}

CRect CDataBrowser::getCellBounds(int32_t row, int32_t column) const
{
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount())
        return CRect();
    return CRect(columnEdges[column], row * rowHeight, columnEdges[column + 1], (row + 1) * rowHeight);
}

CRect CDataBrowser::getHeaderBounds(int32_t column) const
{
    const CRect strip = getReservedTopRect();
    if (!(getStyle() & kDrawHeader) || strip.isEmpty() || column < 0 || column >= columnCount())
        return CRect();
    const CCoord left = getContentArea().left - getScrollOffset().x;
    return CRect(left + columnEdges[column], strip.top, left + columnEdges[column + 1], strip.bottom);
}

void CDataBrowser::setStyle(int32_t newStyle)
{
    CScrollView::setStyle(newStyle);
    // The header comes and goes with the style.
    if (isAttached())
        recalculateLayout(true);
}

bool CDataBrowser::attached(CView* parent)
{
    if (!CScrollView::attached(parent))
        return false;
    recalculateLayout(true);
    if (delegate)
        delegate->dbAttached(this);
    return true;
}

bool CDataBrowser::removed(CView* parent)
{
    if (!isAttached())
        return false;
    if (delegate)
        delegate->dbRemoved(this);
    return CScrollView::removed(parent);
}

CCoord CDataBrowser::getWheelStep() const
{
    return rowHeight > 0 ? 3 * rowHeight : CScrollView::getWheelStep();
}

std::pair<int32_t, int32_t> CDataBrowser::rowsBetween(CCoord from, CCoord to) const
{
    if (!(rowHeight > 0) || rowCount == 0)
        return {0, 0};
    const int32_t first = indexWithin(std::floor(from / rowHeight), 0, rowCount);
    return {first, indexWithin(std::ceil(to / rowHeight), first, rowCount)};
}

std::pair<int32_t, int32_t> CDataBrowser::columnsBetween(CCoord from, CCoord to) const
{
    // A column meets [from, to) when its right edge lies beyond from and its left edge before to.
    const auto rights = columnEdges.begin() + 1;
    const auto first = static_cast<int32_t>(std::upper_bound(rights, columnEdges.end(), from) - rights);
    const auto end = static_cast<int32_t>(std::lower_bound(columnEdges.begin(), columnEdges.end() - 1, to)
                                          - columnEdges.begin());
    return {first, std::max(first, end)};
}

int32_t CDataBrowser::rowAt(CCoord y) const
{
    if (!(rowHeight > 0) || !(y >= 0))
        return -1;
    const double index = std::floor(y / rowHeight);
    return index < rowCount ? static_cast<int32_t>(index) : -1;
}

int32_t CDataBrowser::columnAt(CCoord x) const
{
    if (!(x >= 0) || !(x < columnEdges.back()))
        return -1;
    // The first column whose right edge lies beyond x; columns without width hold no point.
    const auto rights = columnEdges.begin() + 1;
    return static_cast<int32_t>(std::upper_bound(rights, columnEdges.end(), x) - rights);
}

void CDataBrowser::drawRows(CDrawContext* context, const CRect& updateRect)
{
    if (!delegate)
        return;
    CRect update = updateRect;
    update.bound(rows->getViewSize());
    if (update.isEmpty())
        return;
    const auto [firstRow, endRow] = rowsBetween(update.top, update.bottom);
    const auto [firstColumn, endColumn] = columnsBetween(update.left, update.right);
    for (int32_t row = firstRow; row < endRow; ++row)
    {
        const int32_t flags = row == selectedRow ? IDataBrowserDelegate::kRowSelected : 0;
        for (int32_t column = firstColumn; column < endColumn; ++column)
        {
            const CRect cell = getCellBounds(row, column);
            CRect clip = cell;
            clip.bound(update);
            // Empty too for a cell that a relayout by the delegate, while drawing, took away.
            if (clip.isEmpty())
                continue;
            // A cell draws within its rectangle, whatever the delegate leaves set.
            context->saveGlobalState();
            context->setClipRect(clip);
            delegate->dbDrawCell(context, cell, row, column, flags, this);
            context->restoreGlobalState();
        }
    }
    drawLines(context, update, firstRow, endRow, firstColumn, endColumn);
}

void CDataBrowser::drawLines(CDrawContext* context, const CRect& update, int32_t firstRow, int32_t endRow,
                             int32_t firstColumn, int32_t endColumn)
{
    const int32_t style = getStyle();
    if (!(style & (kDrawRowLines | kDrawColumnLines)) || firstRow >= endRow)
        return;
    CCoord width = 1;
    CColor color = kBlackCColor;
    if (!delegate->dbGetLineWidthAndColor(width, color, this) || !(width > 0) || color.alpha == 0)
        return;
    // Each line lies inside its row or column, along the bottom or right edge.
    context->setFillColor(color);
    auto draw = [&](CRect line) {
        line.bound(update);
        if (!line.isEmpty())
            context->drawRect(line, kDrawFilled);
    };
    if (style & kDrawRowLines)
    {
        for (int32_t row = firstRow; row < endRow; ++row)
        {
            const CCoord bottom = (row + 1) * rowHeight;
            draw(CRect(columnEdges.front(), bottom - width, columnEdges.back(), bottom));
        }
    }
    if (style & kDrawColumnLines)
    {
        for (int32_t column = firstColumn; column < endColumn; ++column)
        {
            const CCoord right = columnEdges[column + 1];
            draw(CRect(right - width, firstRow * rowHeight, right, endRow * rowHeight));
        }
    }
}

void CDataBrowser::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    CScrollView::drawBackgroundRect(context, rect);
    if (!delegate)
        return;
    const CRect strip = getReservedTopRect();
    CRect update = rect;
    update.bound(strip);
    if (!(getStyle() & kDrawHeader) || update.isEmpty())
        return;
    const CCoord left = getContentArea().left - getScrollOffset().x;
    const auto [firstColumn, endColumn] = columnsBetween(update.left - left, update.right - left);
    for (int32_t column = firstColumn; column < endColumn; ++column)
    {
        const CRect header = getHeaderBounds(column);
        CRect clip = header;
        clip.bound(update);
        if (clip.isEmpty())
            continue;
        context->saveGlobalState();
        context->setClipRect(clip);
        delegate->dbDrawHeader(context, header, column, 0, this);
        context->restoreGlobalState();
    }
}

CMouseEventResult CDataBrowser::mouseDownOnRows(const CPoint& where, const CButtonState& buttons)
{
    if (!delegate)
        return kMouseEventNotHandled;
    int32_t row = rowAt(where.y);
    const int32_t column = columnAt(where.x);
    if (row < 0 || column < 0)
        return kMouseEventNotHandled;
    if (buttons.isLeftButton())
    {
        setSelectedRow(row);
        // The delegate may have laid the browser out anew while it heard of the selection.
        row = rowAt(where.y);
        if (row < 0)
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return delegate->dbOnMouseDown(where, buttons, row, column, this);
}

CMouseEventResult CDataBrowser::mouseMovedOnRows(const CPoint& where, const CButtonState& buttons)
{
    if (!delegate)
        return kMouseEventNotHandled;
    return delegate->dbOnMouseMoved(where, buttons, rowAt(where.y), columnAt(where.x), this);
}

CMouseEventResult CDataBrowser::mouseUpOnRows(const CPoint& where, const CButtonState& buttons)
{
    if (!delegate)
        return kMouseEventNotHandled;
    return delegate->dbOnMouseUp(where, buttons, rowAt(where.y), columnAt(where.x), this);
}

}  // namespace Ui
