#pragma once

#include "ui/base/crect.h"

namespace Ui {

// Scale, then move: a point p becomes (p.x * scaleX + dx, p.y * scaleY + dy). The toolkit
// never rotates or shears.
struct CGraphicsTransform
{
    double scaleX = 1;
    double scaleY = 1;
    double dx = 0;
    double dy = 0;

    CGraphicsTransform& translate(double x, double y)
    {
        dx += x;
        dy += y;
        return *this;
    }
    CGraphicsTransform& scale(double sx, double sy)
    {
        scaleX *= sx;
        scaleY *= sy;
        dx *= sx;
        dy *= sy;
        return *this;
    }
    // This transform applied after inner.
    CGraphicsTransform operator*(const CGraphicsTransform& inner) const
    {
        return {scaleX * inner.scaleX, scaleY * inner.scaleY, inner.dx * scaleX + dx, inner.dy * scaleY + dy};
    }
    CGraphicsTransform inverse() const { return {1 / scaleX, 1 / scaleY, -dx / scaleX, -dy / scaleY}; }
    CPoint& transform(CPoint& p) const
    {
        p.x = p.x * scaleX + dx;
        p.y = p.y * scaleY + dy;
        return p;
    }
    CRect& transform(CRect& r) const
    {
        r = CRect(r.left * scaleX + dx, r.top * scaleY + dy, r.right * scaleX + dx, r.bottom * scaleY + dy);
        return r;
    }
    bool isIdentity() const { return scaleX == 1 && scaleY == 1 && dx == 0 && dy == 0; }
};

}  // namespace Ui
