#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Pictures::Testing {

// A PNG read with cairo, its pixels given back unpremultiplied.
class PngImage
{
public:
    struct Pixel
    {
        int red;
        int green;
        int blue;
        int alpha;
    };

    explicit PngImage(const std::string& path)
    : surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy)
    {
        cairo_surface_flush(surface.get());
    }

    bool loaded() const { return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface.get()); }
    int height() const { return cairo_image_surface_get_height(surface.get()); }
    cairo_surface_t* get() const { return surface.get(); }

    Pixel at(int x, int y) const
    {
        const unsigned char* row =
            cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
        const int alpha = argb >> 24;
        auto channel = [alpha](std::uint32_t premultiplied) {
            return alpha == 0 ? 0 : int((premultiplied & 0xff) * 255 / alpha);
        };
        return {channel(argb >> 16), channel(argb >> 8), channel(argb), alpha};
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
};

}  // namespace Pictures::Testing
