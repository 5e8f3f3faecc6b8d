#include "key_shading.h"

#include "shapes.h"

#include <algorithm>

namespace Pictures {

using Palette::kBlack;
using Palette::kWhite;

void paintWhiteKey(cairo_t* cr, double top, double bottom, Colour face)
{
    cairo_save(cr);
    cairo_clip(cr);
    setVerticalGradient(cr, top, bottom,
                        {{0, mixed(face, kBlack, 0.05)}, {0.35, face}, {1, mixed(face, kWhite, 0.06)}});
    cairo_paint(cr);

    // The keybed's edge shades the far end of the key.
    setVerticalGradient(cr, top, top + 6, {{0, withAlpha(kBlack, 70)}, {1, withAlpha(kBlack, 0)}});
    cairo_paint(cr);

    // The front edge rounds away from the light: a bright rim, then a darker lip.
    const double lip = bottom - 3;
    cairo_rectangle(cr, 0, lip - 0.75, 1e4, 0.75);
    setSource(cr, withAlpha(kWhite, 70));
    cairo_fill(cr);
    setVerticalGradient(cr, lip, bottom, {{0, withAlpha(kBlack, 22)}, {1, withAlpha(kBlack, 46)}});
    cairo_rectangle(cr, 0, lip, 1e4, bottom - lip);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintBlackKeyShadow(cairo_t* cr, double x, double y, double width, double height)
{
    // Layers growing to the right and towards the player, as from a light above and to the left.
    setSource(cr, withAlpha(kBlack, 14));
    for (int layer = 1; layer <= 4; ++layer)
    {
        roundedRectangle(cr, x - 0.25 * layer, y, width + 0.75 * layer, height + 0.9 * layer,
                         Corners{0, 0, 0.6 * layer, 0.6 * layer});
        cairo_fill(cr);
    }
}

void paintBlackKey(cairo_t* cr, double x, double y, double width, double height, Colour body)
{
    const double slope = std::min(4.0, height * 0.09);
    const double side = 1;
    const double faceBottom = y + height - slope;

    cairo_rectangle(cr, x, y, width, height);
    setSource(cr, mixed(body, kBlack, 0.35));
    cairo_fill(cr);

    cairo_rectangle(cr, x + side, y, width - 2 * side, faceBottom - y);
    setVerticalGradient(cr, y, faceBottom,
                        {{0, mixed(body, kBlack, 0.15)}, {0.75, body}, {1, mixed(body, kWhite, 0.06)}});
    cairo_fill(cr);

    cairo_rectangle(cr, x + side / 2, faceBottom, width - side, slope - side / 2);
    setVerticalGradient(cr, faceBottom, y + height,
                        {{0, mixed(body, kWhite, 0.13)}, {1, mixed(body, kWhite, 0.03)}});
    cairo_fill(cr);

    // A fine glint where the top meets the front slope.
    cairo_rectangle(cr, x + side, faceBottom - 0.5, width - 2 * side, 0.5);
    setSource(cr, withAlpha(kWhite, 30));
    cairo_fill(cr);
}

}  // namespace Pictures
