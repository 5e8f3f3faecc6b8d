#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

struct _cairo_surface;

namespace Ui {

// A picture in memory that the X server shares (MIT-SHM): drawn with cairo, then put onto a
// window without its pixels passing through the connection. While the server copies from
// it, it must not be drawn into: busy() says so until the server reports the copy done.
class X11ShmImage
{
public:
    // Null when the server has no MIT-SHM (a remote display, say) or the memory cannot be
    // shared; the caller then draws into an image of its own.
    static std::unique_ptr<X11ShmImage> create(xcb_connection_t* connection, int32_t width, int32_t height);
    ~X11ShmImage();
    X11ShmImage(const X11ShmImage&) = delete;
    X11ShmImage& operator=(const X11ShmImage&) = delete;

    // ARGB32, premultiplied.
    _cairo_surface* surface() const { return image; }
    int32_t width() const { return imageWidth; }
    int32_t height() const { return imageHeight; }

    // Puts the rectangle (pixels) onto the drawable, which has depth 24 with the pixels laid
    // out as the image's; the last rectangle of a frame asks the server to report the copy.
    void put(xcb_drawable_t drawable, xcb_gcontext_t gc, int32_t x, int32_t y, int32_t w, int32_t h,
             bool last);
    bool busy() const { return copying > 0; }
    // Whether the event is the server's report on this image's copy (it then is not busy).
    bool handleEvent(const xcb_generic_event_t* event);

private:
    X11ShmImage() = default;

    xcb_connection_t* connection = nullptr;
    uint32_t segment = 0;
    void* memory = nullptr;
    _cairo_surface* image = nullptr;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    uint8_t completionEvent = 0;
    int copying = 0;  // frames put and not yet reported
};

}  // namespace Ui
