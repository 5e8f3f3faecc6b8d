#pragma once

// What every platform frame does to bring its image up to date: the frame's views drawn
// into a cairo image at the frame's scale, whole or where invalid.

#include "ui/base/crect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct _cairo_surface;

namespace Ui {

class IPlatformFrameCallback;

// A rectangle of whole device pixels.
struct PixelRect
{
    int32_t x, y, width, height;
};

// The whole device pixels a length in points needs at scale (a hair over a pixel is not one more).
int32_t pixelsFor(CCoord points, double scale);

// The device pixels that a rectangle in points touches at scale, cut to a width × height image.
PixelRect toPixelRect(const CRect& points, double scale, int32_t width, int32_t height);

// Draws into image (width × height pixels): everything, on a cleared image, when drawAll,
// else the frame's invalid rectangles. Adds the pixels drawn to dirty when it is given, and
// answers how many rectangles were drawn.
size_t renderFrame(IPlatformFrameCallback& frame, _cairo_surface* image, int32_t width, int32_t height,
                   bool drawAll, std::vector<PixelRect>* dirty = nullptr);

}  // namespace Ui
