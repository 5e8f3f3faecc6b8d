#include "colour.h"
#include "key_shading.h"
#include "picture.h"
#include "shapes.h"

// The big keyboard of the chord and scale page, and the markers laid over its held keys.
namespace Pictures {
namespace {

constexpr int kWhiteKeys = 38;  // C to E: five octaves, then C, D and E
constexpr int kBlackKeys = 27;
constexpr double kPitch = 16;
constexpr double kWhiteWidth = 15;
constexpr int kWidth = kWhiteKeys * 16;
constexpr int kHeight = 96;
constexpr double kBlackHalfWidth = 5;
constexpr double kBlackBottom = 58;
constexpr double kFrontRadius = 2;
constexpr Colour kBed{10, 10, 10};

// The white key each black key of an octave sits to the right of.
constexpr int kWhiteBelowBlack[] = {0, 1, 3, 4, 5};

double blackKeyLeft(int key)
{
    const int white = kWhiteBelowBlack[key % 5] + 7 * (key / 5);
    return kPitch * (white + 1) - kBlackHalfWidth;
}

void whiteKeyPath(cairo_t* cr, int key)
{
    roundedRectangle(cr, kPitch * key, 0, kWhiteWidth, kHeight, Corners{0, 0, kFrontRadius, kFrontRadius});
}

void drawKeyboard(cairo_t* cr)
{
    // The keybed, seen between the keys down to where their front corners round off.
    cairo_rectangle(cr, 0, 0, kWidth, kHeight - kFrontRadius);
    setSource(cr, kBed);
    cairo_fill(cr);

    for (int key = 0; key < kWhiteKeys; ++key)
    {
        whiteKeyPath(cr, key);
        paintWhiteKey(cr, 0, kHeight, Palette::kWhiteKey);
    }
    cairo_save(cr);
    for (int key = 0; key < kWhiteKeys; ++key)
        whiteKeyPath(cr, key);
    cairo_clip(cr);
    for (int key = 0; key < kBlackKeys; ++key)
        paintBlackKeyShadow(cr, blackKeyLeft(key), 0, 2 * kBlackHalfWidth, kBlackBottom);
    cairo_restore(cr);

    for (int key = 0; key < kBlackKeys; ++key)
        paintBlackKey(cr, blackKeyLeft(key), 0, 2 * kBlackHalfWidth, kBlackBottom, Palette::kBlackKey);

    cairo_rectangle(cr, 0, 0, kWidth, 1);
    setSource(cr, kBed);
    cairo_fill(cr);
}

// A lit pad in the accent colour: brighter at its centre, as if glowing from within.
void drawHeldMarker(cairo_t* cr, double width, double height, double radius)
{
    const Colour accent = Palette::kAccent;
    roundedRectangle(cr, 0, 0, width, height, radius);
    setVerticalGradient(cr, 0, height,
                        {{0, mixed(accent, Palette::kWhite, 0.3)},
                         {0.45, accent},
                         {1, mixed(accent, Palette::kBlack, 0.18)}});
    cairo_fill_preserve(cr);

    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(width / 2, height * 0.35, 0, width / 2, height * 0.35, height * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_pattern_destroy(glow);
    cairo_fill(cr);

    roundedRectangle(cr, 0.5, 0.5, width - 1, height - 1, radius - 0.5);
    cairo_set_line_width(cr, 1);
    setVerticalGradient(cr, 0, height,
                        {{0, withAlpha(Palette::kWhite, 80)},
                         {0.5, withAlpha(Palette::kWhite, 25)},
                         {1, withAlpha(Palette::kWhite, 10)}});
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

std::vector<Picture> bigKeyboardPictures()
{
    return {
        {"keyboard-big", kWidth, kHeight, drawKeyboard},
        {"key-held-white", 12, 28, [](cairo_t* cr) { drawHeldMarker(cr, 12, 28, 3); }},
        {"key-held-black", 8, 54, [](cairo_t* cr) { drawHeldMarker(cr, 8, 54, 2); }},
    };
}

}  // namespace Pictures
