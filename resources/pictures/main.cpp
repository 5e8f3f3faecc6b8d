// Draws every picture of the editor at 1x, 2x and 3x into the folder given, as
// <name>.png, <name>#2x.png and <name>#3x.png.

#include "picture.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>

namespace {

using Pictures::Picture;

std::string fileName(const std::string& name, int scale)
{
    return scale == 1 ? name + ".png" : name + "#" + std::to_string(scale) + "x.png";
}

// Draws from the vector shapes at the pixel density itself, so that no scale is an enlargement.
bool write(const Picture& picture, int scale, const std::filesystem::path& path)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width * scale, picture.height * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    picture.draw(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    const bool written =
        drawn && cairo_surface_write_to_png(surface, path.u8string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::u8path(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "cannot make %s: %s\n", folder.u8string().c_str(), error.message().c_str());
        return 1;
    }

    std::vector<Picture> pictures;
    for (auto family :
         {Pictures::smallKeyboardPictures, Pictures::bigKeyboardPictures, Pictures::midiIconPictures})
        for (Picture& picture : family())
            pictures.push_back(std::move(picture));

    for (const Picture& picture : pictures)
    {
        // The build tracks the 1x file alone, so it is written last.
        for (int scale : {3, 2, 1})
        {
            const std::filesystem::path path = folder / fileName(picture.name, scale);
            if (!write(picture, scale, path))
            {
                std::fprintf(stderr, "cannot write %s\n", path.u8string().c_str());
                return 1;
            }
        }
    }
    return 0;
}
