// Reference-counted toolkit objects end through forget() alone.

#include "ui/base/cbaseobject.h"
#include "ui/drawing/cbitmap.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/drawing/cgraphicspath.h"
#include "ui/views/cdatabrowser.h"
#include "ui/views/cdatabrowserview.h"
#include "ui/views/cframe.h"
#include "ui/views/cscrollbar.h"
#include "ui/views/cscrollcontainer.h"
#include "ui/views/cscrollview.h"
#include "ui/views/csegmentbutton.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"
#include "ui/views/cviewswitchcontainer.h"
#include "ui/views/dragging.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Ui::Testing {
namespace {

// Neither `delete` nor a scope can end one: their destructors are protected.
template <typename... T>
constexpr bool noneDestructible = (!std::is_destructible_v<T> && ...);
static_assert(noneDestructible<CBaseObject, CView, CViewContainer, CFrame, CControl, CTextLabel, CTextButton,
                               CSegmentButton, CScrollbar, CScrollContainer, CScrollView, CDataBrowser,
                               CDataBrowserView, CViewSwitchContainer, CBitmap, CFontDesc, CGraphicsPath,
                               IDataPackage, CDropSource, IDragCallback>);

class Counted : public CBaseObject
{
public:
    explicit Counted(int& ended)
    : ended(ended)
    {
    }

protected:
    ~Counted() override { ++ended; }

private:
    int& ended;
};

TEST(CBaseObject, EndsWhenItsLastReferenceIsForgotten)
{
    int ended = 0;
    auto* object = new Counted(ended);
    object->remember();
    EXPECT_EQ(object->getNbReference(), 2);
    object->forget();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace Ui::Testing
