#include "ui/drawing/fontface.h"

#include "platform/text_conversion.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Ui {

namespace {

std::string fromUtf16BigEndian(const FT_Byte* bytes, FT_UInt length)
{
    std::u16string text;
    for (FT_UInt i = 0; i + 1 < length; i += 2)
        text += static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
    return Dravlin::Platform::wideToUtf8(text);
}

// Family names from the name table: the legacy one, and the typographic one that groups
// more than four styles; in every language the font gives, as the name table spells them.
void addNameTableFamilies(FT_Face face, std::vector<std::string>& families)
{
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i)
    {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0)
            continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        std::string text;
        if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE)
            text = fromUtf16BigEndian(name.string, name.string_len);
        else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN
                 && std::all_of(name.string, name.string + name.string_len,
                                [](FT_Byte b) { return b < 0x80; }))
            text.assign(reinterpret_cast<const char*>(name.string), name.string_len);
        if (!text.empty() && std::find(families.begin(), families.end(), text) == families.end())
            families.push_back(text);
    }
}

// cairo's face stands on FreeType objects that cairo alone decides the end of, possibly
// after this module is gone: they are released by FreeType's and the C library's own
// functions, never by a function of ours. The font's bytes sit behind the stream record
// in one block that the stream's close frees.
cairo_font_face_t* openDrawingFace(const std::vector<uint8_t>& bytes, long index)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(FT_StreamRec) + bytes.size()));
    if (!block)
    {
        FT_Done_FreeType(library);
        return nullptr;
    }
    FT_Stream stream = new (block) FT_StreamRec{};
    unsigned char* base = block + sizeof(FT_StreamRec);
    std::memcpy(base, bytes.data(), bytes.size());
    // No read function: FreeType reads the bytes in place.
    stream->base = base;
    stream->size = bytes.size();

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(library, &args, index, &face) != 0)
    {
        FT_Done_FreeType(library);
        std::free(block);
        return nullptr;
    }
    // From here on, ending the face (with its library) frees the block. void (*)() converts
    // to and from any function pointer type without a warning.
    stream->close = reinterpret_cast<FT_Stream_CloseFunc>(reinterpret_cast<void (*)()>(&::free));

    cairo_font_face_t* drawing = cairo_ft_font_face_create_for_ft_face(face, 0);
    static const cairo_user_data_key_t libraryKey{};
    if (cairo_font_face_status(drawing) != CAIRO_STATUS_SUCCESS
        || cairo_font_face_set_user_data(
               drawing, &libraryKey, library,
               reinterpret_cast<cairo_destroy_func_t>(reinterpret_cast<void (*)()>(&FT_Done_FreeType)))
               != CAIRO_STATUS_SUCCESS)
    {
        // Nothing has drawn with it yet, so cairo lets go of it here and now.
        cairo_font_face_destroy(drawing);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return drawing;
}

}  // namespace

long FontFace::faceCount(FT_Library library, const std::vector<uint8_t>& bytes)
{
    FT_Face face = nullptr;
    // Index -1 only counts the faces.
    if (bytes.empty()
        || FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), -1, &face) != 0)
        return 0;
    const long count = face->num_faces;
    FT_Done_Face(face);
    return count;
}

std::unique_ptr<FontFace> FontFace::open(FT_Library library,
                                         std::shared_ptr<const std::vector<uint8_t>> bytes, long index,
                                         std::string fileName)
{
    if (!library || !bytes || bytes->empty())
        return nullptr;
    std::unique_ptr<FontFace> made(new FontFace());
    made->bytes = std::move(bytes);
    made->file = std::move(fileName);
    const std::vector<uint8_t>& data = *made->bytes;
    if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), index, &made->face) != 0)
    {
        made->face = nullptr;
        return nullptr;
    }
    FT_Face face = made->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;

    if (face->family_name)
        made->families.emplace_back(face->family_name);
    addNameTableFamilies(face, made->families);
    if (made->families.empty())
        return nullptr;
    made->style = face->style_name ? face->style_name : "";
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
        made->weightClass = os2->usWeightClass;
    else
        made->weightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    made->slanted = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    made->emUnits = face->units_per_EM;
    made->ascent = face->ascender;
    made->descent = face->descender;

    // One em is as many pixels as it has font units: unhinted advances and the layout
    // tables' positions then come out exact, and scale to any size.
    if (FT_Set_Pixel_Sizes(face, 0, face->units_per_EM) != 0)
        return nullptr;
    made->shaping = hb_ft_font_create_referenced(face);
    if (!made->shaping || hb_font_get_empty() == made->shaping)
        return nullptr;
    // HarfBuzz's FreeType functions look at the face's size once, on their first use: that
    // happens here, before other threads shape with the font.
    hb_font_get_glyph_h_advance(made->shaping, 0);

    made->drawing = openDrawingFace(data, index);
    if (!made->drawing)
        return nullptr;
    return made;
}

FontFace::~FontFace()
{
    if (shaping)
        hb_font_destroy(shaping);
    if (face)
        FT_Done_Face(face);
    if (drawing)
        cairo_font_face_destroy(drawing);
}

}  // namespace Ui
