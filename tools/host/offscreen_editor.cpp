/*
 * Drives a plug-in view against an in-memory window, so a test can click into it and inspect what
 * it draws. The constructor fills the host's part of one window struct, attach() passes its
 * address to the view, and later calls go through the struct's function pointers. render() fills
 * the buffer that pixel() and writePng() read, so both show the last render.
 */
#include "tools/host/offscreen_editor.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>

namespace Dravlin::Testing {

OffscreenEditor::OffscreenEditor(Steinberg::IPlugView* view)
: plugView(view)
{
    window.structSize = sizeof(UiOffscreenWindow);
    window.host = this;
    window.startDrag = &OffscreenEditor::startDrag;
}

OffscreenEditor::~OffscreenEditor()
{
    // The view was given the address of a member of this object, so it is detached before its
    // reference is dropped.
    if (isAttached())
        remove();
    if (plugView)
        plugView->release();
}

Steinberg::tresult OffscreenEditor::attach()
{
    return plugView->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE);
}

Steinberg::tresult OffscreenEditor::remove()
{
    return plugView->removed();
}

int32_t OffscreenEditor::idle()
{
    return window.idle ? window.idle(window.window) : 0;
}

int32_t OffscreenEditor::render()
{
    if (!isAttached())
        return -1;
    // The size is asked anew for each picture, so the buffer follows a view that has changed size.
    window.getPixelSize(window.window, &pictureWidth, &pictureHeight);
    pixels.assign(static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight), 0);
    return window.render(window.window, reinterpret_cast<uint8_t*>(pixels.data()), pictureWidth,
                         pictureHeight, pictureWidth * 4);
}

Rgba OffscreenEditor::pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight)
        return {};
    const uint32_t argb = pixels[static_cast<size_t>(y) * pictureWidth + x];
    const uint8_t a = static_cast<uint8_t>(argb >> 24);
    // Undoes premultiplied alpha, rounding to nearest: 64 under alpha 128 gives (16320 + 64) / 128
    // = 128. Alpha 0 would divide by zero, and a channel above its alpha is capped at 255.
    auto channel = [a](uint32_t value) -> uint8_t {
        return a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (value * 255 + a / 2) / a));
    };
    return {channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff), a};
}

bool OffscreenEditor::writePng(const std::string& path) const
{
    if (pixels.empty())
        return false;
    // The surface borrows the buffer instead of copying it, and writing the PNG only reads it.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels.data())), CAIRO_FORMAT_ARGB32,
        pictureWidth, pictureHeight, pictureWidth * 4);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

int32_t OffscreenEditor::mouseDown(double x, double y, uint32_t buttons)
{
    return window.mouseDown ? window.mouseDown(window.window, x, y, buttons) : 0;
}

int32_t OffscreenEditor::mouseUp(double x, double y, uint32_t buttons)
{
    return window.mouseUp ? window.mouseUp(window.window, x, y, buttons) : 0;
}

int32_t OffscreenEditor::wheel(double x, double y, float distance)
{
    return window.wheel ? window.wheel(window.window, x, y, distance, 0) : 0;
}

void OffscreenEditor::click(double x, double y, uint32_t buttons)
{
    mouseDown(x, y, buttons);
    mouseUp(x, y, buttons);
}

int OffscreenEditor::startDrag(void* host, int32_t type, const void* data, uint32_t size)
{
    auto* self = static_cast<OffscreenEditor*>(host);
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool existed = false;
    // The zero at the end must be there before the bytes can be read as a C string. Existence is
    // recorded now because the file may be gone when the test looks.
    if (type == 0 && size > 0 && bytes[size - 1] == 0)
        existed = std::filesystem::exists(reinterpret_cast<const char*>(bytes));
    self->startedDrags.push_back({type, std::vector<uint8_t>(bytes, bytes + size), existed});
    return 1;
}

}  // namespace Dravlin::Testing
