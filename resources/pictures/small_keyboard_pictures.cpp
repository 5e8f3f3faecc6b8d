#include "colour.h"
#include "key_shading.h"
#include "picture.h"
#include "shapes.h"

#include <cmath>

// One octave of keys drawn inside list rows, and the tints laid over its keys to mark them.
namespace Pictures {
namespace {

constexpr int kWidth = 127;
constexpr int kHeight = 72;
constexpr double kInset = 4;  // between the background's edge and the keys
constexpr double kWhitePitch = 17;
constexpr double kWhiteWidth = 16;
constexpr double kWhiteBottom = 68;
constexpr double kBlackWidth = 10;
constexpr double kBlackBottom = 44;
constexpr double kFrontRadius = 2;
// Left edges of C#, D#, F#, G# and A#, from the first white key's left edge.
constexpr double kBlackOffsets[] = {11, 28, 62, 79, 96};
constexpr Colour kBed{30, 30, 30};

void whiteKeyPath(cairo_t* cr, double x)
{
    roundedRectangle(cr, x, kInset, kWhiteWidth, kWhiteBottom - kInset,
                     Corners{0, 0, kFrontRadius, kFrontRadius});
}

void drawOctave(cairo_t* cr)
{
    roundedRectangle(cr, 0, 0, kWidth, kHeight, 4);
    setSource(cr, kBed);
    cairo_fill(cr);

    for (int key = 0; key < 7; ++key)
    {
        whiteKeyPath(cr, kInset + kWhitePitch * key);
        paintWhiteKey(cr, kInset, kWhiteBottom, Palette::kWhiteKey);
    }
    cairo_save(cr);
    for (int key = 0; key < 7; ++key)
        whiteKeyPath(cr, kInset + kWhitePitch * key);
    cairo_clip(cr);
    for (double offset : kBlackOffsets)
        paintBlackKeyShadow(cr, kInset + offset, kInset, kBlackWidth, kBlackBottom - kInset);
    cairo_restore(cr);

    for (double offset : kBlackOffsets)
        paintBlackKey(cr, kInset + offset, kInset, kBlackWidth, kBlackBottom - kInset, Palette::kBlackKey);
}

// A white key's tint covers what its black neighbours leave of it: from `left` to `right` beside
// them, and the key's whole width in front of them.
struct WhiteKeyTint
{
    const char* shape;
    double left;
    double right;
};
constexpr WhiteKeyTint kWhiteKeyTints[] = {
    {"cf", 0, 11},   // C and F: a black key on the right only
    {"dga", 4, 11},  // D, G and A: black keys on both sides
    {"eb", 4, 16},   // E and B: a black key on the left only
};

void visibleKeyPath(cairo_t* cr, const WhiteKeyTint& tint)
{
    cairo_move_to(cr, tint.left, kInset);
    cairo_line_to(cr, tint.right, kInset);
    cairo_line_to(cr, tint.right, kBlackBottom);
    cairo_line_to(cr, kWhiteWidth, kBlackBottom);
    cairo_arc(cr, kWhiteWidth - kFrontRadius, kWhiteBottom - kFrontRadius, kFrontRadius, 0, 0.5 * M_PI);
    cairo_arc(cr, kFrontRadius, kWhiteBottom - kFrontRadius, kFrontRadius, 0.5 * M_PI, M_PI);
    cairo_line_to(cr, 0, kBlackBottom);
    cairo_line_to(cr, tint.left, kBlackBottom);
    cairo_close_path(cr);
}

void drawWhiteKeyTint(cairo_t* cr, const WhiteKeyTint& tint, Colour colour)
{
    visibleKeyPath(cr, tint);
    paintWhiteKey(cr, kInset, kWhiteBottom, colour);

    cairo_save(cr);
    visibleKeyPath(cr, tint);
    cairo_clip(cr);
    if (tint.left > 0)
        paintBlackKeyShadow(cr, tint.left - kBlackWidth, kInset, kBlackWidth, kBlackBottom - kInset);
    if (tint.right < kWhiteWidth)
        paintBlackKeyShadow(cr, tint.right, kInset, kBlackWidth, kBlackBottom - kInset);
    cairo_restore(cr);
}

void drawBlackKeyTint(cairo_t* cr, Colour colour)
{
    paintBlackKey(cr, 0, kInset, kBlackWidth, kBlackBottom - kInset, mixed(colour, Palette::kBlack, 0.25));
}

struct TintColour
{
    const char* name;
    Colour colour;
};
constexpr TintColour kTintColours[] = {
    {"blue", {9, 199, 255}},
    {"green", {61, 195, 132}},
    {"yellow", {254, 199, 101}},
    {"red", {254, 84, 101}},
};

}  // namespace

std::vector<Picture> smallKeyboardPictures()
{
    std::vector<Picture> pictures{{"keyboard-octave", kWidth, kHeight, drawOctave}};
    for (const TintColour& tint : kTintColours)
    {
        const std::string prefix = std::string("keyboard-") + tint.name + "-";
        const Colour colour = tint.colour;
        for (const WhiteKeyTint& key : kWhiteKeyTints)
            pictures.push_back({prefix + key.shape, int(kWhiteWidth), int(kWhiteBottom),
                                [key, colour](cairo_t* cr) { drawWhiteKeyTint(cr, key, colour); }});
        pictures.push_back({prefix + "blackkeys", int(kBlackWidth), int(kBlackBottom),
                            [colour](cairo_t* cr) { drawBlackKeyTint(cr, colour); }});
    }
    return pictures;
}

}  // namespace Pictures
