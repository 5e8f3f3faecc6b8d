// Lays every picture out on the editor's background at 1x and at 3x, the tints and markers
// placed on their keyboards as the editor places them, to judge the artwork as a whole.

#include "tests/resources/key_layout.h"
#include "tests/resources/png_image.h"

#include <cairo.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

using namespace Pictures::Testing;

constexpr int kGap = 16;  // between pictures, in points

void place(cairo_t* cr, const std::string& name, int scale, double x, double y)
{
    const PngImage image(pictureFile(name, scale));
    if (!image.loaded())
    {
        std::fprintf(stderr, "missing %s\n", pictureFile(name, scale).c_str());
        return;
    }
    cairo_set_source_surface(cr, image.get(), x, y);
    cairo_paint(cr);
}

// An octave at (x, y) pixels with the named keys tinted in the colour.
void octave(cairo_t* cr, int scale, double x, double y, const char* colour,
            std::initializer_list<const char*> keys)
{
    place(cr, "keyboard-octave", scale, x, y);
    for (const OctaveKey& key : kOctaveKeys)
    {
        for (const char* wanted : keys)
        {
            if (std::string(wanted) == key.name)
                place(cr, std::string("keyboard-") + colour + "-" + key.shape, scale,
                      x + (key.offset + 4) * scale, y);
        }
    }
}

// One block of the sheet at the scale; returns its height in pixels.
int block(cairo_t* cr, int scale, int top)
{
    const int s = scale;
    int y = top + kGap * s;
    int x = kGap * s;

    place(cr, "keyboard-octave", s, x, y);
    octave(cr, s, x + (127 + kGap) * s, y, "blue", {"C", "E", "G", "A#"});
    octave(cr, s, x + 2 * (127 + kGap) * s, y, "green", {"C#", "D", "F#", "A"});
    int iconX = x + 3 * (127 + kGap) * s;
    for (const char* icon : {"midi-icon-blue", "midi-icon-grey"})
    {
        place(cr, icon, s, iconX, y);
        iconX += (30 + kGap) * s;
    }
    place(cr, "key-held-white", s, iconX, y);
    place(cr, "key-held-black", s, iconX + (12 + kGap) * s, y);
    y += (72 + kGap) * s;

    for (const char* colour : kTintColours)
    {
        octave(cr, s, x, y, colour, {"C", "D", "E", "F", "G", "A", "B"});
        octave(cr, s, x + (127 + kGap) * s, y, colour, {"C#", "D#", "F#", "G#", "A#"});
        octave(cr, s, x + 2 * (127 + kGap) * s, y, colour, {"C", "D#", "E", "G", "A#", "B"});
        y += (72 + kGap) * s;
    }

    place(cr, "keyboard-big", s, x, y);
    for (int white : {14, 16, 18, 20})
        place(cr, "key-held-white", s, x + (bigWhiteKeyArea(white).left + 2) * s, y + 62 * s);
    for (int black : {11, 13, 25})
        place(cr, "key-held-black", s, x + (bigBlackKeyArea(black).left + 1) * s, y + 2 * s);
    y += (96 + kGap) * s;
    return y - top;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <sheet.png>\n", argv[0]);
        return 2;
    }
    const int width = 3 * (608 + 2 * kGap);
    const int height = 4000;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 20 / 255.0, 20 / 255.0, 20 / 255.0);
    cairo_paint(cr);
    const int first = block(cr, 1, 0);
    const int second = block(cr, 3, first);
    cairo_destroy(cr);

    // Cut the sheet to what was drawn.
    cairo_surface_t* cut = cairo_surface_create_for_rectangle(sheet, 0, 0, width, first + second);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, first + second);
    cairo_t* copy = cairo_create(out);
    cairo_set_source_surface(copy, cut, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    const bool written = cairo_surface_write_to_png(out, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    cairo_surface_destroy(cut);
    cairo_surface_destroy(sheet);
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return written ? 0 : 1;
}
