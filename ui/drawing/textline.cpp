#include "ui/drawing/textline.h"

#include "ui/drawing/fontface.h"

#include <hb.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Ui {

namespace {

int32_t toUnits(double points)
{
    return static_cast<int32_t>(std::floor(points * TextLine::kUnitsPerPoint + 0.5));
}

// To the nearest whole point, halves upwards: a line's glyphs stand on whole points whatever
// the zoom, so a text keeps its width, and its place in a box, at every scale.
int32_t toWholePoints(int32_t units)
{
    return static_cast<int32_t>(static_cast<uint32_t>(units + TextLine::kUnitsPerPoint / 2)
                                & ~static_cast<uint32_t>(TextLine::kUnitsPerPoint - 1));
}

}  // namespace

TextLine::TextLine()
: buffer(hb_buffer_create())
{
    placed.reserve(kUsualGlyphs);
    hb_buffer_pre_allocate(buffer, kUsualGlyphs);
}

TextLine::~TextLine()
{
    hb_buffer_destroy(buffer);
}

void TextLine::shape(const FontFace& face, double size, const char* utf8)
{
    placed.clear();
    lineWidth = 0;
    const double em = face.unitsPerEm();
    const double ascent = face.ascender() / em * size;
    const double descent = -face.descender() / em * size;
    lineAscent = toUnits(ascent);
    lineHeight = toUnits(ascent + descent);

    const size_t length = utf8 ? std::strlen(utf8) : 0;
    if (length == 0 || length > static_cast<size_t>(std::numeric_limits<int>::max()))
        return;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, utf8, static_cast<int>(length), 0, static_cast<int>(length));
    // One whole left-to-right paragraph; the language is fixed, not the host's locale, so
    // that the same text looks the same in every host.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.shapingFont(), buffer, nullptr, 0);

    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    if (!infos || !positions)
        return;
    // The shaping font's positions are font units times 64.
    const double unitsPerPosition = size * kUnitsPerPoint / (64.0 * em);
    auto scaled = [unitsPerPosition](hb_position_t position) {
        return toWholePoints(static_cast<int32_t>(std::floor(position * unitsPerPosition + 0.5)));
    };
    placed.reserve(count);
    int32_t x = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        placed.push_back(
            {infos[i].codepoint, x + scaled(positions[i].x_offset), scaled(-positions[i].y_offset)});
        x += scaled(positions[i].x_advance);
    }
    lineWidth = x;
}

}  // namespace Ui
