#pragma once

#include "colour.h"

#include <cairo.h>

// The look shared by every key the pictures draw, so that a tinted key matches the plain one.
namespace Pictures {

// Paints the current path as a white key's face reaching from `top` to `bottom`: its colour, the
// shadow the keybed casts on its far end and the rounded front edge near the player. Clears the path.
void paintWhiteKey(cairo_t* cr, double top, double bottom, Colour face);

// The soft shadow a black key in the rectangle casts on the white keys, limited to the current clip.
void paintBlackKeyShadow(cairo_t* cr, double x, double y, double width, double height);

// Paints a black key in the rectangle: a bevelled top with lighter sides and a front slope that
// catches the light.
void paintBlackKey(cairo_t* cr, double x, double y, double width, double height, Colour body);

}  // namespace Pictures
