#pragma once

#include "ui/views/cscrollview.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Ui {

class CDataBrowserView;
class IDataBrowserDelegate;

// A table whose rows, columns and cells come from a delegate. The rows scroll; a header row,
// when the style asks for one, stays at the top and scrolls sideways only. Only the rows and
// columns that meet what is being redrawn are asked for, so a frame costs the same for ten
// rows as for a million. The layout is taken from the delegate on attaching and on
// recalculateLayout, and drawing never asks for a row beyond that layout's row count.
class CDataBrowser : public CScrollView
{
public:
    // Combined in one value with the scroll view's style.
    enum CDataBrowserStyle : int32_t
    {
        kDrawRowLines = 1 << 7,
        kDrawColumnLines = 1 << 8,
        kDrawHeader = 1 << 9,
    };
    static constexpr int32_t kNoSelection = -1;

    // The delegate stays the caller's; it may be null, and the browser then shows nothing.
    CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style = 0,
                 CCoord scrollbarWidth = 16, CBitmap* background = nullptr);
    CDataBrowser(const CDataBrowser&) = delete;
    CDataBrowser& operator=(const CDataBrowser&) = delete;

    // Two browsers would share one delegate that expects one: a browser is not copied.
    CView* newCopy() const override { return nullptr; }

    IDataBrowserDelegate* getDelegate() const { return delegate; }

    // Asks the delegate for rows, columns, widths, row and header height and sizes the
    // content; the scroll offset stays within the new range. The selection is kept only when
    // asked to and while its row still exists.
    void recalculateLayout(bool rememberSelection = false);

    int32_t getSelectedRow() const { return selectedRow; }
    // A row outside the layout selects none. Tells the delegate when the selection changes.
    void setSelectedRow(int32_t row);

    void setStyle(int32_t style) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    // Paints the header too: it lies in a strip that neither rows nor scrollbars reach.
    void drawBackgroundRect(CDrawContext* context, const CRect& rect) override;

protected:
    ~CDataBrowser() override;

    // Three rows a notch.
    CCoord getWheelStep() const override;

private:
    friend class CDataBrowserView;

    // A cell's rectangle in the content's coordinates; empty outside the layout.
    CRect getCellBounds(int32_t row, int32_t column) const;
    // A column's header in the browser's own coordinates; empty without a header.
    CRect getHeaderBounds(int32_t column) const;
    void drawRows(CDrawContext* context, const CRect& updateRect);
    void drawLines(CDrawContext* context, const CRect& update, int32_t firstRow, int32_t endRow,
                   int32_t firstColumn, int32_t endColumn);
    // The first and one past the last row or column that meet [from, to).
    std::pair<int32_t, int32_t> rowsBetween(CCoord from, CCoord to) const;
    std::pair<int32_t, int32_t> columnsBetween(CCoord from, CCoord to) const;
    int32_t rowAt(CCoord y) const;
    int32_t columnAt(CCoord x) const;
    int32_t columnCount() const { return static_cast<int32_t>(columnEdges.size()) - 1; }
    CMouseEventResult mouseDownOnRows(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult mouseMovedOnRows(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult mouseUpOnRows(const CPoint& where, const CButtonState& buttons);

    IDataBrowserDelegate* delegate;
    // In the content; held here too, so that a removeAll on the browser cannot leave it dangling.
    SharedPointer<CDataBrowserView> rows;
    int32_t rowCount = 0;
    CCoord rowHeight = 0;
    // Each column's left edge and, last, the right edge of the last column.
    std::vector<CCoord> columnEdges{0};
    int32_t selectedRow = kNoSelection;
};

}  // namespace Ui
