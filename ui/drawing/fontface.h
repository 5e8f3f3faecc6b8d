#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
struct _cairo_font_face;

namespace Ui {

// One face of a font file, ready to shape and draw text with: a FreeType face that HarfBuzz
// shapes with, and a cairo font face that draws the glyphs. Made by the font system, which
// serialises the making and the ending of faces on its FreeType library; shaping and drawing
// with a made face may happen on any thread.
class FontFace
{
public:
    // The face at index in the font file's bytes, or null when FreeType cannot read it or
    // it has no outlines. library is the font system's and must outlive the face.
    static std::unique_ptr<FontFace> open(FT_LibraryRec_* library,
                                          std::shared_ptr<const std::vector<uint8_t>> bytes, long index,
                                          std::string fileName);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // How many faces the file's bytes hold (a collection holds several); 0 when none.
    static long faceCount(FT_LibraryRec_* library, const std::vector<uint8_t>& bytes);

    // The family names the face answers to: FreeType's, then those of the font's name table.
    const std::vector<std::string>& familyNames() const { return families; }
    const std::string& styleName() const { return style; }
    const std::string& fileName() const { return file; }
    // The OS/2 weight class (400 regular, 700 bold) and whether the face slants.
    int weight() const { return weightClass; }
    bool italic() const { return slanted; }

    // In font units.
    int unitsPerEm() const { return emUnits; }
    int ascender() const { return ascent; }
    int descender() const { return descent; }  // negative below the baseline

    // HarfBuzz's font over the FreeType face, sized so that its positions are font units
    // times 64.
    hb_font_t* shapingFont() const { return shaping; }
    // The face cairo draws with. It stands on a FreeType library and bytes of its own, which
    // cairo releases once it lets go of the face itself: cairo keeps recently used fonts for a
    // while after their last user, and nothing of the font system may be needed then.
    _cairo_font_face* drawingFace() const { return drawing; }

private:
    FontFace() = default;

    std::shared_ptr<const std::vector<uint8_t>> bytes;
    FT_FaceRec_* face = nullptr;
    hb_font_t* shaping = nullptr;
    _cairo_font_face* drawing = nullptr;
    std::vector<std::string> families;
    std::string style;
    std::string file;
    int weightClass = 400;
    bool slanted = false;
    int emUnits = 1000;
    int ascent = 0;
    int descent = 0;
};

}  // namespace Ui
