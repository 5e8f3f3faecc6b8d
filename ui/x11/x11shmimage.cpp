#include "ui/x11/x11shmimage.h"

#include "ui/x11/xcbreply.h"

#include <cairo.h>
#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace Ui {

std::unique_ptr<X11ShmImage> X11ShmImage::create(xcb_connection_t* connection, int32_t width, int32_t height)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present || width <= 0 || height <= 0)
        return nullptr;
    XcbReply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version)
        return nullptr;

    std::unique_ptr<X11ShmImage> shared(new X11ShmImage());
    shared->connection = connection;
    shared->completionEvent = static_cast<uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const int id = ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* memory = ::shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1))
    {
        ::shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const uint32_t segment = xcb_generate_id(connection);
    const bool attached =
        xcbSucceeded(connection, xcb_shm_attach_checked(connection, segment, static_cast<uint32_t>(id), 1));
    // Marked for removal at once: the system frees it when the last side lets go, even
    // after a crash.
    ::shmctl(id, IPC_RMID, nullptr);
    if (!attached)
    {
        ::shmdt(memory);
        return nullptr;
    }
    shared->segment = segment;
    shared->memory = memory;
    shared->image = cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory),
                                                        CAIRO_FORMAT_ARGB32, width, height, stride);
    shared->imageWidth = width;
    shared->imageHeight = height;
    if (cairo_surface_status(shared->image) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return shared;
}

X11ShmImage::~X11ShmImage()
{
    if (image)
        cairo_surface_destroy(image);
    if (segment)
    {
        xcb_shm_detach(connection, segment);
        // The server may still be copying from the memory: it lets go first.
        XcbReply<xcb_get_input_focus_reply_t> done(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    if (memory)
        ::shmdt(memory);
}

void X11ShmImage::put(xcb_drawable_t drawable, xcb_gcontext_t gc, int32_t x, int32_t y, int32_t w, int32_t h,
                      bool last)
{
    if (w <= 0 || h <= 0)
        return;
    cairo_surface_flush(image);
    xcb_shm_put_image(connection, drawable, gc, static_cast<uint16_t>(imageWidth),
                      static_cast<uint16_t>(imageHeight), static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0, segment, 0);
    if (last)
        ++copying;
}

bool X11ShmImage::handleEvent(const xcb_generic_event_t* event)
{
    if ((event->response_type & 0x7f) != completionEvent)
        return false;
    const auto* completion = reinterpret_cast<const xcb_shm_completion_event_t*>(event);
    if (completion->shmseg != segment)
        return false;
    if (copying > 0)
        --copying;
    return true;
}

}  // namespace Ui
