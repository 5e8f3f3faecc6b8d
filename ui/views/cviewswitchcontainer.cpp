#include "ui/views/cviewswitchcontainer.h"

#include <algorithm>
#include <cmath>

namespace Ui {

CViewSwitchContainer::CViewSwitchContainer(const CRect& size)
: CViewContainer(size)
{
}

void CViewSwitchContainer::setPageFactory(int32_t count, PageFactory newFactory)
{
    pageCount = std::max<int32_t>(0, count);
    factory = std::move(newFactory);
    currentIndex = std::clamp<int32_t>(currentIndex, 0, std::max<int32_t>(0, pageCount - 1));
    if (isAttached())
        showPage();
}

void CViewSwitchContainer::setCurrentPageByNormalized(float normalized)
{
    if (pageCount <= 1 || std::isnan(normalized))
    {
        setCurrentViewIndex(0);
        return;
    }
    const float clamped = std::clamp(normalized, 0.0f, 1.0f);
    setCurrentViewIndex(static_cast<int32_t>(std::lround(clamped * static_cast<float>(pageCount - 1))));
}

void CViewSwitchContainer::setCurrentViewIndex(int32_t index)
{
    if (index < 0 || index >= pageCount)
        return;
    currentIndex = index;
    if (isAttached())
        showPage();
}

bool CViewSwitchContainer::attached(CView* newParent)
{
    if (!CViewContainer::attached(newParent))
        return false;
    shownIndex = -1;
    showPage();
    return true;
}

void CViewSwitchContainer::showPage()
{
    if (currentIndex == shownIndex || !factory || pageCount == 0)
        return;
    removeAll(true);
    shownIndex = currentIndex;
    CView* page = factory(currentIndex);
    if (!page)
        return;
    CRect pageSize = page->getViewSize();
    page->setViewSize(pageSize.originize(), false);
    if (!addView(page))
        page->forget();
}

}  // namespace Ui
