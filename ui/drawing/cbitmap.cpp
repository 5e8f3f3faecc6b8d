#include "ui/drawing/cbitmap.h"

#include "platform/file_read.h"
#include "ui/drawing/cdrawcontext.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace Ui {

namespace {

std::atomic<size_t> liveBitmaps{0};

// Larger files than this are not pictures of an editor.
constexpr size_t kMaxPngFileBytes = 64 * 1024 * 1024;

struct PngBytes
{
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};

cairo_status_t readPngBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* source = static_cast<PngBytes*>(closure);
    if (length > source->bytes.size() - source->position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->bytes.data() + source->position, length);
    source->position += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t bigEndian32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The picture's size in pixels from its header (the signature, then the IHDR chunk first).
bool pngSize(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height)
{
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 33 || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0
        || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(png.data() + 16);
    height = bigEndian32(png.data() + 20);
    return width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF;
}

}  // namespace

SharedPointer<CBitmap> CBitmap::loadPng(const std::vector<File>& files)
{
    SharedPointer<CBitmap> bitmap = owned(new CBitmap());
    for (const File& file : files)
    {
        if (!(file.scale > 0))
            continue;
        // Read by its UTF-8 name, the same way on every system; decoded when first drawn.
        Variant variant{file.scale, {}, nullptr};
        uint32_t pixelWidth = 0, pixelHeight = 0;
        if (!Dravlin::Platform::readFileBytes(file.path, kMaxPngFileBytes, variant.png)
            || !pngSize(variant.png, pixelWidth, pixelHeight))
            continue;
        if (bitmap->variants.empty())
        {
            bitmap->width = pixelWidth / file.scale;
            bitmap->height = pixelHeight / file.scale;
        }
        bitmap->variants.push_back(std::move(variant));
    }
    if (bitmap->variants.empty())
        return nullptr;
    std::sort(bitmap->variants.begin(), bitmap->variants.end(),
              [](const Variant& a, const Variant& b) { return a.scale < b.scale; });
    return bitmap;
}

CBitmap::CBitmap()
{
    ++liveBitmaps;
}

CBitmap::~CBitmap()
{
    for (const Variant& variant : variants)
    {
        if (variant.surface)
            cairo_surface_destroy(variant.surface);
    }
    --liveBitmaps;
}

cairo_surface_t* CBitmap::decoded(Variant& variant)
{
    if (variant.surface || variant.png.empty())
        return variant.surface;
    PngBytes source{variant.png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPngBytes, &source);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    variant.surface = surface;
    std::vector<uint8_t>().swap(variant.png);
    return surface;
}

size_t CBitmap::liveCount()
{
    return liveBitmaps.load();
}

const CBitmap::Variant* CBitmap::variantFor(double scaleFactor) const
{
    if (variants.empty())
        return nullptr;
    for (const Variant& variant : variants)
    {
        // A hair below the scale is as sharp as makes no difference.
        if (variant.scale >= scaleFactor - 1e-6)
            return &variant;
    }
    return &variants.back();
}

double CBitmap::resolutionFor(double scaleFactor) const
{
    const Variant* variant = variantFor(scaleFactor);
    return variant ? variant->scale : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    const Variant* chosen = context ? variantFor(context->getScaleFactor()) : nullptr;
    if (!chosen || rect.isEmpty())
        return;
    Variant* variant = &variants[static_cast<size_t>(chosen - variants.data())];
    cairo_surface_t* surface = decoded(*variant);
    if (!surface)
        return;
    cairo_t* cr = context->prepareCairo();
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    cairo_translate(cr, rect.left - offset.x, rect.top - offset.y);
    cairo_scale(cr, 1 / variant->scale, 1 / variant->scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, std::clamp(alpha * context->getGlobalAlpha(), 0.0f, 1.0f));
    cairo_restore(cr);
}

}  // namespace Ui
