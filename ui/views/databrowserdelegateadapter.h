#pragma once

#include "ui/views/idatabrowserdelegate.h"

namespace Ui {

// A delegate with the plain answers: no rows or columns, widths that cannot be changed, a
// header as high as a row, no lines, and clicks that are taken without further events.
class DataBrowserDelegateAdapter : public IDataBrowserDelegate
{
public:
    int32_t dbGetNumRows(CDataBrowser*) override { return 0; }
    int32_t dbGetNumColumns(CDataBrowser*) override { return 0; }
    bool dbGetColumnDescription(int32_t, CCoord&, CCoord&, CDataBrowser*) override { return false; }
    CCoord dbGetCurrentColumnWidth(int32_t, CDataBrowser*) override { return 0; }
    CCoord dbGetRowHeight(CDataBrowser*) override { return 0; }
    CCoord dbGetHeaderHeight(CDataBrowser* browser) override { return dbGetRowHeight(browser); }
    bool dbGetLineWidthAndColor(CCoord&, CColor&, CDataBrowser*) override { return false; }
    void dbAttached(CDataBrowser*) override {}
    void dbRemoved(CDataBrowser*) override {}
    void dbDrawHeader(CDrawContext*, const CRect&, int32_t, int32_t, CDataBrowser*) override {}
    void dbDrawCell(CDrawContext*, const CRect&, int32_t, int32_t, int32_t, CDataBrowser*) override {}
    CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState&, int32_t, int32_t,
                                    CDataBrowser*) override
    {
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    CMouseEventResult dbOnMouseMoved(const CPoint&, const CButtonState&, int32_t, int32_t,
                                     CDataBrowser*) override
    {
        return kMouseEventNotHandled;
    }
    CMouseEventResult dbOnMouseUp(const CPoint&, const CButtonState&, int32_t, int32_t,
                                  CDataBrowser*) override
    {
        return kMouseEventNotHandled;
    }
    void dbSelectionChanged(CDataBrowser*) override {}
};

}  // namespace Ui
