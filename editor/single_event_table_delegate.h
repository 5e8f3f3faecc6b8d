#pragma once

#include "recording/take.h"

#include "ui/base/sharedpointer.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/databrowserdelegateadapter.h"

namespace Dravlin {

// Shows one take in a data browser: a row per recorded message, five columns (musical time,
// type, channel, note, value). Not reference-counted: the browser never deletes it; its
// keeper does. UI thread only.
class SingleEventTableDelegate : public Ui::DataBrowserDelegateAdapter
{
public:
    explicit SingleEventTableDelegate(Take&& take);
    ~SingleEventTableDelegate() override;
    SingleEventTableDelegate(const SingleEventTableDelegate&) = delete;
    SingleEventTableDelegate& operator=(const SingleEventTableDelegate&) = delete;

    // Replaces the take shown; an attached browser lays itself out for it at once.
    void setTake(Take newTake);
    const Take& getTake() const { return take; }
    Ui::CDataBrowser* getBrowser() const { return browser; }

    // Either may be null: the context's current font is then used.
    void setHeaderFont(Ui::CFontDesc* font);
    void setBodyFont(Ui::CFontDesc* font);
    Ui::CFontDesc* getHeaderFont() const { return headerFont.get(); }
    Ui::CFontDesc* getBodyFont() const { return bodyFont.get(); }
    Ui::CFontDesc* getTimeFont() const { return timeFont.get(); }

    int32_t dbGetNumRows(Ui::CDataBrowser* browser) override;
    int32_t dbGetNumColumns(Ui::CDataBrowser* browser) override;
    bool dbGetColumnDescription(int32_t index, Ui::CCoord& minWidth, Ui::CCoord& maxWidth,
                                Ui::CDataBrowser* browser) override;
    Ui::CCoord dbGetCurrentColumnWidth(int32_t index, Ui::CDataBrowser* browser) override;
    Ui::CCoord dbGetRowHeight(Ui::CDataBrowser* browser) override;
    void dbAttached(Ui::CDataBrowser* browser) override;
    void dbRemoved(Ui::CDataBrowser* browser) override;
    void dbDrawHeader(Ui::CDrawContext* context, const Ui::CRect& size, int32_t column, int32_t flags,
                      Ui::CDataBrowser* browser) override;
    void dbDrawCell(Ui::CDrawContext* context, const Ui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, Ui::CDataBrowser* browser) override;
    void dbSelectionChanged(Ui::CDataBrowser* browser) override;

private:
    Take take;
    Ui::CDataBrowser* browser = nullptr;
    Ui::SharedPointer<Ui::CFontDesc> headerFont;
    Ui::SharedPointer<Ui::CFontDesc> bodyFont;
    Ui::SharedPointer<Ui::CFontDesc> timeFont;
};

}  // namespace Dravlin
