#pragma once

#include "ui/base/cbuttonstate.h"
#include "ui/base/ccolor.h"
#include "ui/base/cmouseeventresult.h"
#include "ui/base/crect.h"

#include <cstdint>

namespace Ui {

class CDataBrowser;
class CDrawContext;

// Everything a data browser shows and does comes from its delegate. The delegate is not
// reference-counted: the browser never deletes it, and whoever made it keeps it alive while
// a browser uses it. Cells and the points of mouse events are in the content's coordinates,
// where row r lies r row heights below the top; headers are in the browser's own.
class IDataBrowserDelegate
{
public:
    // Bits of the flags a header or cell is drawn with.
    enum Flags : int32_t
    {
        kRowSelected = 1 << 1,
    };

    virtual ~IDataBrowserDelegate() = default;

    virtual int32_t dbGetNumRows(CDataBrowser* browser) = 0;
    virtual int32_t dbGetNumColumns(CDataBrowser* browser) = 0;
    // The limits a column's width may be changed within; false when it cannot be changed.
    virtual bool dbGetColumnDescription(int32_t index, CCoord& minWidth, CCoord& maxWidth,
                                        CDataBrowser* browser) = 0;
    virtual CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) = 0;
    virtual CCoord dbGetRowHeight(CDataBrowser* browser) = 0;
    virtual CCoord dbGetHeaderHeight(CDataBrowser* browser) = 0;
    // The lines between rows and columns, where the browser's style asks for them; false for none.
    virtual bool dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser* browser) = 0;

    // After the browser has been attached and has laid itself out.
    virtual void dbAttached(CDataBrowser* browser) = 0;
    // Before the browser leaves its parent.
    virtual void dbRemoved(CDataBrowser* browser) = 0;

    virtual void dbDrawHeader(CDrawContext* context, const CRect& size, int32_t column, int32_t flags,
                              CDataBrowser* browser) = 0;
    virtual void dbDrawCell(CDrawContext* context, const CRect& size, int32_t row, int32_t column,
                            int32_t flags, CDataBrowser* browser) = 0;

    // A press on a cell, and the moves and the release that follow when the press answered
    // kMouseEventHandled; row and column are -1 where the pointer is over no cell.
    virtual CMouseEventResult dbOnMouseDown(const CPoint& where, const CButtonState& buttons, int32_t row,
                                            int32_t column, CDataBrowser* browser) = 0;
    virtual CMouseEventResult dbOnMouseMoved(const CPoint& where, const CButtonState& buttons, int32_t row,
                                             int32_t column, CDataBrowser* browser) = 0;
    virtual CMouseEventResult dbOnMouseUp(const CPoint& where, const CButtonState& buttons, int32_t row,
                                          int32_t column, CDataBrowser* browser) = 0;

    virtual void dbSelectionChanged(CDataBrowser* browser) = 0;
};

}  // namespace Ui
