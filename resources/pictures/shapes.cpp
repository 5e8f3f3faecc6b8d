#include "shapes.h"

#include <cmath>

namespace Pictures {

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, Corners radii)
{
    const double right = x + width;
    const double bottom = y + height;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + radii.topLeft, y + radii.topLeft, radii.topLeft, M_PI, 1.5 * M_PI);
    cairo_arc(cr, right - radii.topRight, y + radii.topRight, radii.topRight, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, right - radii.bottomRight, bottom - radii.bottomRight, radii.bottomRight, 0, 0.5 * M_PI);
    cairo_arc(cr, x + radii.bottomLeft, bottom - radii.bottomLeft, radii.bottomLeft, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    roundedRectangle(cr, x, y, width, height, Corners{radius, radius, radius, radius});
}

}  // namespace Pictures
