#pragma once

#include <cairo.h>

namespace Pictures {

struct Corners
{
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
};

// Adds a rectangle with the given corner radii to the current path as its own sub-path.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, Corners radii);
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);

}  // namespace Pictures
