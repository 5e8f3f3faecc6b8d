#pragma once

#include "ui/views/cview.h"

namespace Ui {

class CDataBrowser;

// The rows of a data browser: the content of its scroll view, as large as all rows
// together. It draws and handles the mouse through its browser, which knows the layout.
class CDataBrowserView : public CView
{
public:
    CDataBrowserView(const CRect& size, CDataBrowser& browser);

    // Belongs to one browser and is never copied with it.
    CView* newCopy() const override { return nullptr; }

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

protected:
    ~CDataBrowserView() override = default;

private:
    CDataBrowser& browser;
};

}  // namespace Ui
