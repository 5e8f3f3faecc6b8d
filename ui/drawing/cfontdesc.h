#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/cpoint.h"

#include <cstdint>
#include <string>

namespace Ui {

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
};

// A font by family name, size in points and style; the family is resolved when text is drawn.
class CFontDesc : public CBaseObject
{
public:
    explicit CFontDesc(std::string name = "", CCoord size = 0, int32_t style = kNormalFace)
    : name(std::move(name))
    , size(size)
    , style(style)
    {
    }

    const std::string& getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }

protected:
    ~CFontDesc() override = default;

private:
    std::string name;
    CCoord size;
    int32_t style;
};

using CFontRef = CFontDesc*;

// The font to use when nothing else is given; never released.
extern const CFontRef kSystemFont;

}  // namespace Ui
