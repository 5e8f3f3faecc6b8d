// The drawing libraries of the Windows form, as the module will use them: a font file of the
// bundle opened with FreeType, a word shaped with HarfBuzz and drawn by cairo into an image
// surface, which goes through libpng and zlib into a PNG file and back.

#include "tests/support/temp_folder.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

namespace fs = std::filesystem;

constexpr int kPixelSize = 32;
const char* const kWord = "Tonquil";

fs::path besideThisProgram(const fs::path& name)
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return fs::path(path).parent_path() / name;
}

struct ShapedGlyph
{
    unsigned index;
    double x;  // pen position and offset, in pixels
    double y;
    double advance;
};

class DrawingLibraries : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        // The build folder's path is plain ASCII, which FreeType's narrow file name takes.
        const fs::path font = besideThisProgram(TONQUIL_TEST_FONT);
        ASSERT_TRUE(fs::exists(font)) << font;
        ASSERT_EQ(FT_New_Face(library, font.string().c_str(), 0, &face), 0) << font;
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, kPixelSize), 0);
    }

    void TearDown() override
    {
        // cairo keeps font faces in caches of its own: empty them before their FreeType face goes.
        cairo_debug_reset_static_data();
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    std::vector<ShapedGlyph> shape(const char* text) const
    {
        hb_font_t* font = hb_ft_font_create_referenced(face);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, text, -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<ShapedGlyph> glyphs;
        double pen = 0;
        for (unsigned i = 0; i < count; ++i)
        {
            // HarfBuzz reports a FreeType-scaled font in 26.6 fixed point.
            glyphs.push_back({infos[i].codepoint, pen + positions[i].x_offset / 64.0,
                              -positions[i].y_offset / 64.0, positions[i].x_advance / 64.0});
            pen += positions[i].x_advance / 64.0;
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        return glyphs;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TEST_F(DrawingLibraries, FreeTypeOpensTheBundledFont)
{
    EXPECT_STREQ(face->family_name, "Inter");
    EXPECT_STREQ(face->style_name, "Regular");
    EXPECT_TRUE(FT_IS_SFNT(face));
    for (const char* c = kWord; *c; ++c)
        EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(*c)), 0u) << *c;
}

TEST_F(DrawingLibraries, HarfBuzzShapesAWordWithTheFontsKerning)
{
    const std::vector<ShapedGlyph> word = shape(kWord);
    ASSERT_EQ(word.size(), std::strlen(kWord));
    for (size_t i = 0; i < word.size(); ++i)
    {
        EXPECT_EQ(word[i].index, FT_Get_Char_Index(face, static_cast<FT_ULong>(kWord[i]))) << i;
        EXPECT_GT(word[i].advance, 0) << i;
    }

    // The font's layout tables, not only its character map: "T" moves closer to an "o".
    const std::vector<ShapedGlyph> alone = shape("T");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_LT(word[0].advance, alone[0].advance - 0.5);
}

TEST_F(DrawingLibraries, CairoDrawsTheShapedWordAndKeepsItThroughAPngFile)
{
    const std::vector<ShapedGlyph> word = shape(kWord);
    constexpr int width = 200, height = 60;
    constexpr double left = 10, baseline = 42;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // cairo holds a reference of its own on the face for as long as it keeps the font.
    static cairo_user_data_key_t faceKey;
    FT_Reference_Face(face);
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    ASSERT_EQ(cairo_font_face_set_user_data(fontFace, &faceKey, face,
                                            [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }),
              CAIRO_STATUS_SUCCESS);
    cairo_set_font_face(cr, fontFace);
    cairo_set_font_size(cr, kPixelSize);

    std::vector<cairo_glyph_t> glyphs;
    for (const ShapedGlyph& g : word)
        glyphs.push_back({g.index, left + g.x, baseline + g.y});
    cairo_text_extents_t ink;
    cairo_glyph_extents(cr, glyphs.data(), static_cast<int>(glyphs.size()), &ink);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    ASSERT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(surface);

    // Every touched pixel lies within the glyphs' ink box, and the word fills a fair part of it.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int inkLeft = static_cast<int>(std::floor(left + ink.x_bearing)) - 1;
    const int inkTop = static_cast<int>(std::floor(baseline + ink.y_bearing)) - 1;
    const int inkRight = static_cast<int>(std::ceil(left + ink.x_bearing + ink.width)) + 1;
    const int inkBottom = static_cast<int>(std::ceil(baseline + ink.y_bearing + ink.height)) + 1;
    int touched = 0, dark = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
            if (pixel == 0xffffffffu)
                continue;
            ++touched;
            if ((pixel & 0xffu) < 0x80u)
                ++dark;
            if (x < inkLeft || x >= inkRight || y < inkTop || y >= inkBottom)
                ++outside;
        }
    EXPECT_GT(ink.width, 0.75 * (word.back().x + word.back().advance));
    EXPECT_GT(ink.height, kPixelSize / 2.0);
    EXPECT_GT(dark, static_cast<int>(0.15 * ink.width * ink.height)) << touched << " pixels touched";
    EXPECT_EQ(outside, 0);

    // A folder name that needs UTF-16: cairo opens files by their wide names on Windows.
    Testing::TempFolder folder("tonquil-drawing");
    const fs::path file = folder.path() / fs::u8path(u8"W\u00f6rter \u2013 Tonquil.png");
    ASSERT_EQ(cairo_surface_write_to_png(surface, file.u8string().c_str()), CAIRO_STATUS_SUCCESS);
    ASSERT_TRUE(fs::exists(file));

    cairo_surface_t* read = cairo_image_surface_create_from_png(file.u8string().c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(read), width);
    ASSERT_EQ(cairo_image_surface_get_height(read), height);
    const unsigned char* readData = cairo_image_surface_get_data(read);
    const int readStride = cairo_image_surface_get_stride(read);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        differing += std::memcmp(data + y * stride, readData + y * readStride, width * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows differ after the PNG file";

    cairo_surface_destroy(read);
    cairo_destroy(cr);
    cairo_font_face_destroy(fontFace);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace Dravlin
