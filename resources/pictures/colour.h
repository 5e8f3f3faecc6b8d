#pragma once

#include <cairo.h>

#include <initializer_list>

namespace Pictures {

// Components from 0 to 255, alpha included, as designers write them.
struct Colour
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 255;
};

// The colour moved towards `other` by `amount` (0 keeps it, 1 gives `other`).
Colour mixed(Colour colour, Colour other, double amount);
Colour withAlpha(Colour colour, double alpha);

void setSource(cairo_t* cr, Colour colour);

struct Stop
{
    double offset;
    Colour colour;
};
// Makes a vertical gradient from `top` (offset 0) to `bottom` (offset 1) the source.
void setVerticalGradient(cairo_t* cr, double top, double bottom, std::initializer_list<Stop> stops);

namespace Palette {
constexpr Colour kAccent{0, 206, 255};
constexpr Colour kWhiteKey{225, 225, 225};
constexpr Colour kBlackKey{16, 16, 16};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
}  // namespace Palette

}  // namespace Pictures
