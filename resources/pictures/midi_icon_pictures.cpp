#include "colour.h"
#include "picture.h"

#include <cmath>

// The MIDI file icon: a sheet with a folded corner, the five-pin connector on it.
namespace Pictures {
namespace {

constexpr double kStroke = 1.5;

void drawSheet(cairo_t* cr, Colour colour)
{
    // Centre lines half a stroke inside the sheet's outer edges at x 5..26 and y 2..34.
    const double left = 5 + kStroke / 2;
    const double top = 2 + kStroke / 2;
    const double right = 26 - kStroke / 2;
    const double bottom = 34 - kStroke / 2;
    const double fold = 7;
    const double radius = 2;

    cairo_set_line_width(cr, kStroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, colour);

    cairo_new_sub_path(cr);
    cairo_arc(cr, left + radius, top + radius, radius, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, right - fold, top);
    cairo_line_to(cr, right, top + fold);
    cairo_arc(cr, right - radius, bottom - radius, radius, 0, 0.5 * M_PI);
    cairo_arc(cr, left + radius, bottom - radius, radius, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_stroke(cr);

    cairo_move_to(cr, right - fold, top);
    cairo_line_to(cr, right - fold, top + fold - 1);
    cairo_arc_negative(cr, right - fold + 1, top + fold - 1, 1, M_PI, 0.5 * M_PI);
    cairo_line_to(cr, right, top + fold);
    cairo_close_path(cr);
    setSource(cr, withAlpha(colour, colour.alpha * 0.3));
    cairo_fill_preserve(cr);
    setSource(cr, colour);
    cairo_stroke(cr);
}

void drawConnector(cairo_t* cr, Colour colour)
{
    // On pixel centres at 1x, so that the pins stay dots at the smallest size.
    const double cx = 15.5;
    const double cy = 21.5;
    const double ring = 7;

    setSource(cr, colour);
    cairo_set_line_width(cr, kStroke);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
    cairo_stroke(cr);

    // The notch the plug's key slides into, opposite the pins' arc.
    cairo_rectangle(cr, cx - 1.5, cy - ring, 3, 1.75);
    cairo_fill(cr);

    for (int pin = 0; pin < 5; ++pin)
    {
        const double angle = M_PI * pin / 4;  // the lower half, from the right round to the left
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 4 * std::cos(angle), cy + 4 * std::sin(angle), 1, 0, 2 * M_PI);
    }
    cairo_fill(cr);
}

void drawIcon(cairo_t* cr, Colour colour)
{
    drawSheet(cr, colour);
    drawConnector(cr, colour);
}

}  // namespace

std::vector<Picture> midiIconPictures()
{
    return {
        {"midi-icon-blue", 30, 36, [](cairo_t* cr) { drawIcon(cr, Palette::kAccent); }},
        {"midi-icon-grey", 30, 36,
         [](cairo_t* cr) {
             drawIcon(cr, Colour{102, 102, 102});
         }},
    };
}

}  // namespace Pictures
