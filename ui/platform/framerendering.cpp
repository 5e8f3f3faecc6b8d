#include "ui/platform/framerendering.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/platform/iplatformframe.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Ui {

int32_t pixelsFor(CCoord points, double scale)
{
    return static_cast<int32_t>(std::ceil(points * scale - 1e-6));
}

PixelRect toPixelRect(const CRect& points, double scale, int32_t width, int32_t height)
{
    const int32_t left = std::clamp(static_cast<int32_t>(std::floor(points.left * scale)), 0, width);
    const int32_t top = std::clamp(static_cast<int32_t>(std::floor(points.top * scale)), 0, height);
    const int32_t right = std::clamp(static_cast<int32_t>(std::ceil(points.right * scale)), 0, width);
    const int32_t bottom = std::clamp(static_cast<int32_t>(std::ceil(points.bottom * scale)), 0, height);
    return {left, top, right - left, bottom - top};
}

size_t renderFrame(IPlatformFrameCallback& frame, cairo_surface_t* image, int32_t width, int32_t height,
                   bool drawAll, std::vector<PixelRect>* dirty)
{
    const double scale = frame.platformGetScaleFactor();
    size_t drawn = 0;
    cairo_t* cr = cairo_create(image);
    {
        CDrawContext context(cr, scale, frame.platformGetFontSystem());
        if (drawAll)
        {
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_restore(cr);
            frame.platformDrawAll(&context);
            if (dirty)
                dirty->push_back({0, 0, width, height});
            drawn = 1;
        }
        else
        {
            if (dirty)
            {
                for (const CRect& rect : frame.platformGetInvalidRects())
                    dirty->push_back(toPixelRect(rect, scale, width, height));
            }
            drawn = frame.platformDrawInvalidRects(&context);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
    return drawn;
}

}  // namespace Ui
