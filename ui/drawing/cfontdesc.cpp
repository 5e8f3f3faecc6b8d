#include "ui/drawing/cfontdesc.h"

namespace Ui {

namespace {

// The one font that is a static object: it ends with the module, not through forget(), and
// its first reference is never forgotten.
class StaticFontDesc final : public CFontDesc
{
public:
    using CFontDesc::CFontDesc;
    ~StaticFontDesc() override = default;
};

StaticFontDesc systemFont("sans-serif", 12, kNormalFace);

}  // namespace

const CFontRef kSystemFont = &systemFont;

}  // namespace Ui
