#pragma once

#include "ui/base/ccolor.h"
#include "ui/views/cdatabrowser.h"
#include "ui/views/cscrollbar.h"

namespace Dravlin::Testing {

// A data browser dressed as the editor's event table: 420 x 300, a header row, an overlaid
// vertical scrollbar 12 wide, no frame, on the table's dark background.
inline Ui::CDataBrowser* makeEventTableBrowser(Ui::IDataBrowserDelegate* delegate)
{
    auto* browser = new Ui::CDataBrowser(Ui::CRect(0, 0, 420, 300), delegate, 0, 16, nullptr);
    browser->setBackgroundColor(Ui::CColor(20, 20, 20, 255));
    browser->setStyle(Ui::CDataBrowser::kDrawHeader | Ui::CScrollView::kOverlayScrollbars
                      | Ui::CScrollView::kDontDrawFrame | Ui::CScrollView::kVerticalScrollbar);
    browser->setScrollbarWidth(12);
    if (Ui::CScrollbar* bar = browser->getVerticalScrollbar())
    {
        bar->setBackgroundColor(Ui::CColor(200, 200, 200, 20));
        bar->setFrameColor(Ui::CColor(200, 200, 200, 20));
        bar->setScrollerColor(Ui::CColor(200, 200, 200, 200));
    }
    return browser;
}

}  // namespace Dravlin::Testing
