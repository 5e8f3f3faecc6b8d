#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct hb_buffer_t;

namespace Ui {

class FontFace;

// One line of text shaped by HarfBuzz in one face at one size, and placed as the toolkit
// measures and draws text: in units of 1/1024 point, each glyph's advance rounded to whole
// points, the line as high as the face's ascender and descender. A character the face lacks
// is its missing-glyph shape (glyph 0) with that glyph's advance. The buffer is kept from
// line to line; one line is used by one thread at a time.
class TextLine
{
public:
    static constexpr int32_t kUnitsPerPoint = 1024;
    // Room for this many glyphs is kept from the start: longer lines are rare.
    static constexpr size_t kUsualGlyphs = 128;

    struct Glyph
    {
        uint32_t index;
        int32_t x;  // from the start of the line
        int32_t y;  // from the baseline, downwards
    };

    TextLine();
    ~TextLine();
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    // size in points; utf8 is read to its terminating zero, and a malformed sequence counts
    // as U+FFFD.
    void shape(const FontFace& face, double size, const char* utf8);

    const std::vector<Glyph>& glyphs() const { return placed; }
    int32_t width() const { return lineWidth; }
    int32_t ascent() const { return lineAscent; }  // from the top of the line to the baseline
    int32_t height() const { return lineHeight; }

private:
    hb_buffer_t* buffer;
    std::vector<Glyph> placed;
    int32_t lineWidth = 0;
    int32_t lineAscent = 0;
    int32_t lineHeight = 0;
};

}  // namespace Ui
