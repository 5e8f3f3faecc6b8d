#pragma once

#include "ui/views/cviewcontainer.h"

#include <cstdint>
#include <functional>

namespace Ui {

// Shows one page out of several, building a page only when it is shown; the page shown
// before is removed and released.
class CViewSwitchContainer : public CViewContainer
{
public:
    // Makes the view of a page (one reference for the caller), or null.
    using PageFactory = std::function<CView*(int32_t index)>;

    explicit CViewSwitchContainer(const CRect& size);

    void setPageFactory(int32_t pageCount, PageFactory factory);
    int32_t getPageCount() const { return pageCount; }
    // Picks the page for a value of 0..1 spread evenly over the pages.
    void setCurrentPageByNormalized(float normalized);
    void setCurrentViewIndex(int32_t index);
    int32_t getCurrentViewIndex() const { return currentIndex; }

    bool attached(CView* parent) override;

protected:
    ~CViewSwitchContainer() override = default;

private:
    void showPage();

    PageFactory factory;
    int32_t pageCount = 0;
    int32_t currentIndex = 0;
    int32_t shownIndex = -1;
};

}  // namespace Ui
