#include "ui/views/cdatabrowserview.h"

#include "ui/views/cdatabrowser.h"

namespace Ui {

CDataBrowserView::CDataBrowserView(const CRect& size, CDataBrowser& browser)
: CView(size)
, browser(browser)
{
}

void CDataBrowserView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    browser.drawRows(context, updateRect);
}

CMouseEventResult CDataBrowserView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    return browser.mouseDownOnRows(where, buttons);
}

CMouseEventResult CDataBrowserView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return browser.mouseMovedOnRows(where, buttons);
}

CMouseEventResult CDataBrowserView::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return browser.mouseUpOnRows(where, buttons);
}

}  // namespace Ui
