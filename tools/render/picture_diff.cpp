// Compares two pictures of the same scene pixel by pixel: how many pixels differ by more than
// a tolerance in any channel (red, green, blue or alpha, 0 to 255 each), as a share of all.
//
//   tonquil-picture-diff <a.png> <b.png> [--tolerance 2] [--difference <out.png>]
//
// Prints "<share> <differing pixels> <pixels>" and exits 0 when no pixel differs by more,
// 1 when some do, 2 when the pictures cannot be read or differ in size. The difference
// picture shows the differing pixels in red over a dimmed copy of the first picture.

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Pixel
{
    int red, green, blue, alpha;
};

// Cairo's premultiplied ARGB, back to the values of the file.
Pixel pixelAt(const unsigned char* data, int stride, int x, int y)
{
    uint32_t argb;
    std::memcpy(&argb, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
    const int a = static_cast<int>(argb >> 24);
    const auto channel = [a](uint32_t value) {
        return a == 0 ? 0
                      : static_cast<int>((value * 255 + static_cast<uint32_t>(a) / 2)
                                         / static_cast<uint32_t>(a));
    };
    return {channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff), a};
}

cairo_surface_t* load(const char* path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "cannot read %s\n", path);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: tonquil-picture-diff <a.png> <b.png> [--tolerance 2] [--difference <out.png>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0)
        return usage();
    int tolerance = 2;
    std::string differencePath;
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--tolerance")
            tolerance = std::atoi(argv[i + 1]);
        else if (arg == "--difference")
            differencePath = argv[i + 1];
        else
            return usage();
    }
    cairo_surface_t* a = load(argv[1]);
    cairo_surface_t* b = load(argv[2]);
    if (!a || !b)
        return 2;
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b))
    {
        std::fprintf(stderr, "%s is %d x %d, %s is %d x %d\n", argv[1], width, height, argv[2],
                     cairo_image_surface_get_width(b), cairo_image_surface_get_height(b));
        return 2;
    }
    const unsigned char* pixelsA = cairo_image_surface_get_data(a);
    const unsigned char* pixelsB = cairo_image_surface_get_data(b);
    const int strideA = cairo_image_surface_get_stride(a);
    const int strideB = cairo_image_surface_get_stride(b);

    cairo_surface_t* difference = nullptr;
    unsigned char* marks = nullptr;
    int marksStride = 0;
    if (!differencePath.empty())
    {
        difference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(difference);
        cairo_set_source_surface(cr, a, 0, 0);
        cairo_paint_with_alpha(cr, 0.25);
        cairo_destroy(cr);
        cairo_surface_flush(difference);
        marks = cairo_image_surface_get_data(difference);
        marksStride = cairo_image_surface_get_stride(difference);
    }

    long long differing = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const Pixel p = pixelAt(pixelsA, strideA, x, y);
            const Pixel q = pixelAt(pixelsB, strideB, x, y);
            if (std::abs(p.red - q.red) > tolerance || std::abs(p.green - q.green) > tolerance
                || std::abs(p.blue - q.blue) > tolerance || std::abs(p.alpha - q.alpha) > tolerance)
            {
                ++differing;
                if (marks)
                {
                    const uint32_t red = 0xffff0000u;
                    std::memcpy(marks + static_cast<size_t>(y) * marksStride + static_cast<size_t>(x) * 4,
                                &red, 4);
                }
            }
        }
    }
    const long long total = static_cast<long long>(width) * height;
    std::printf("%.6f %lld %lld\n", total ? static_cast<double>(differing) / static_cast<double>(total) : 0.0,
                differing, total);
    if (difference)
    {
        cairo_surface_mark_dirty(difference);
        if (differing > 0)
            cairo_surface_write_to_png(difference, differencePath.c_str());
        cairo_surface_destroy(difference);
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return differing > 0 ? 1 : 0;
}
