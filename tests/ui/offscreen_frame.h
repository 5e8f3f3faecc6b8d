#pragma once

#include "ui/base/ccolor.h"
#include "ui/drawing/fontsystem.h"
#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/views/cframe.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include <memory>
#include <string>

namespace Ui::Testing {

// The fonts the toolkit tests draw with: Debian's Inter and Inconsolata, under the
// names the tests use.
inline std::shared_ptr<FontSystem> testFonts()
{
    return FontSystem::get(TONQUIL_TEST_FONT_DIR, {{"sans-serif", "Inter"}, {"monospace", "Inconsolata"}});
}

// A frame open in an image, drawn and probed pixel by pixel.
class OffscreenFrame
{
public:
    explicit OffscreenFrame(const CRect& size, double zoom = 1)
    : frame(new CFrame(size))
    {
        frame->setFontSystem(testFonts());
        frame->setZoom(zoom);
        frame->open(nullptr, PlatformType::Offscreen);
    }
    ~OffscreenFrame()
    {
        if (frame)
            frame->close();
    }
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    CFrame* operator->() const { return frame; }
    CFrame* get() const { return frame; }
    OffscreenPlatformFrame& window() const
    {
        return *static_cast<OffscreenPlatformFrame*>(frame->getPlatformFrame());
    }

    // Draws what is invalid; the number of rectangles drawn.
    int32_t render() { return window().render(); }

    // The pixel at (x, y) of the picture, unpremultiplied.
    CColor pixel(int x, int y) const
    {
        cairo_surface_t* image = window().surface();
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        uint32_t argb = 0;
        std::memcpy(&argb, data + y * stride + x * 4, 4);
        const uint8_t a = argb >> 24;
        auto channel = [a](uint32_t value) -> uint8_t {
            return a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (value * 255 + a / 2) / a));
        };
        return CColor(channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff), a);
    }

    void writePng(const std::string& path) const
    {
        cairo_surface_write_to_png(window().surface(), path.c_str());
    }

private:
    CFrame* frame;
};

}  // namespace Ui::Testing
