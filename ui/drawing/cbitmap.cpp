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

// The file is read by its UTF-8 name here, the same way on every system, and cairo decodes
// the bytes.
cairo_surface_t* readPng(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!Dravlin::Platform::readFileBytes(path, kMaxPngFileBytes, bytes))
        return nullptr;
    PngBytes source{bytes};
    return cairo_image_surface_create_from_png_stream(readPngBytes, &source);
}

}  // namespace

SharedPointer<CBitmap> CBitmap::loadPng(const std::vector<File>& files)
{
    SharedPointer<CBitmap> bitmap = owned(new CBitmap());
    for (const File& file : files)
    {
        if (!(file.scale > 0))
            continue;
        cairo_surface_t* surface = readPng(file.path);
        if (!surface)
            continue;
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            continue;
        }
        if (bitmap->variants.empty())
        {
            bitmap->width = cairo_image_surface_get_width(surface) / file.scale;
            bitmap->height = cairo_image_surface_get_height(surface) / file.scale;
        }
        bitmap->variants.push_back({file.scale, surface});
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
        cairo_surface_destroy(variant.surface);
    --liveBitmaps;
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
    const Variant* variant = context ? variantFor(context->getScaleFactor()) : nullptr;
    if (!variant || rect.isEmpty())
        return;
    cairo_t* cr = context->prepareCairo();
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    cairo_translate(cr, rect.left - offset.x, rect.top - offset.y);
    cairo_scale(cr, 1 / variant->scale, 1 / variant->scale);
    cairo_set_source_surface(cr, variant->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, std::clamp(alpha * context->getGlobalAlpha(), 0.0f, 1.0f));
    cairo_restore(cr);
}

}  // namespace Ui
