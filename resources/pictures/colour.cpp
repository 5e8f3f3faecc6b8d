#include "colour.h"

namespace Pictures {

Colour mixed(Colour colour, Colour other, double amount)
{
    auto blend = [amount](double a, double b) { return a + (b - a) * amount; };
    return {blend(colour.red, other.red), blend(colour.green, other.green), blend(colour.blue, other.blue),
            blend(colour.alpha, other.alpha)};
}

Colour withAlpha(Colour colour, double alpha)
{
    colour.alpha = alpha;
    return colour;
}

void setSource(cairo_t* cr, Colour colour)
{
    cairo_set_source_rgba(cr, colour.red / 255, colour.green / 255, colour.blue / 255, colour.alpha / 255);
}

void setVerticalGradient(cairo_t* cr, double top, double bottom, std::initializer_list<Stop> stops)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
    for (const Stop& stop : stops)
    {
        const Colour& c = stop.colour;
        cairo_pattern_add_color_stop_rgba(gradient, stop.offset, c.red / 255, c.green / 255, c.blue / 255,
                                          c.alpha / 255);
    }
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

}  // namespace Pictures
