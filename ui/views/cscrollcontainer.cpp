#include "ui/views/cscrollcontainer.h"

namespace Ui {

CScrollContainer::CScrollContainer(const CRect& size)
: CViewContainer(size)
{
}

void CScrollContainer::setScrollOffset(const CPoint& newOffset)
{
    if (newOffset == offset)
        return;
    offset = newOffset;
    invalid();
}

}  // namespace Ui
