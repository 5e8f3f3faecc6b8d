#include "tests/support/x11/x_test_client.h"

#include <cairo.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Dravlin::Testing {

namespace {

struct Free
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

}  // namespace

XTestClient::XTestClient(const std::string& display)
{
    connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        connection = nullptr;
        return;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    Reply<xcb_test_get_version_reply_t> version(
        xcb_test_get_version_reply(connection, xcb_test_get_version(connection, 2, 1), nullptr));
    hasXTest = version != nullptr;
}

XTestClient::~XTestClient()
{
    if (connection)
        xcb_disconnect(connection);
}

xcb_window_t XTestClient::createWindow(int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection, window);
    sync();
    return window;
}

void XTestClient::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(connection, window);
    sync();
}

void XTestClient::resize(xcb_window_t window, uint16_t width, uint16_t height)
{
    const uint32_t values[] = {width, height};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    sync();
}

std::vector<xcb_window_t> XTestClient::children(xcb_window_t window) const
{
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* list = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(list, list + xcb_query_tree_children_length(tree.get()));
}

bool XTestClient::geometry(xcb_window_t window, int& x, int& y, int& width, int& height) const
{
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!reply)
        return false;
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
    x = at ? at->dst_x : reply->x;
    y = at ? at->dst_y : reply->y;
    width = reply->width;
    height = reply->height;
    return true;
}

void XTestClient::moveTo(int x, int y)
{
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                        static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    sync();
}

void XTestClient::press(uint8_t button)
{
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    sync();
}

void XTestClient::release(uint8_t button)
{
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    sync();
}

void XTestClient::click(int x, int y, uint8_t button)
{
    moveTo(x, y);
    press(button);
    release(button);
}

uint8_t XTestClient::keycodeOf(uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < length; ++i)
    {
        if (syms[i] == keysym)
            return static_cast<uint8_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
    }
    return 0;
}

void XTestClient::keyDown(uint32_t keysym)
{
    xcb_test_fake_input(connection, XCB_KEY_PRESS, keycodeOf(keysym), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    sync();
}

void XTestClient::keyUp(uint32_t keysym)
{
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, keycodeOf(keysym), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0,
                        0, 0);
    sync();
}

bool XTestClient::focusWindowAt(int x, int y)
{
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, root(), root(), static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr));
    if (!at || at->child == XCB_WINDOW_NONE)
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, at->child, XCB_CURRENT_TIME);
    sync();
    return true;
}

bool XTestClient::pointerIsGrabbedElsewhere()
{
    Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, screen->root, XCB_EVENT_MASK_POINTER_MOTION, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
    const bool grabbedElsewhere = !reply || reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    sync();
    return grabbedElsewhere;
}

cairo_surface_t* XTestClient::capture(xcb_window_t window) const
{
    int x, y, width, height;
    if (!geometry(window, x, y, width, height))
        return nullptr;
    return capture(window, 0, 0, width, height);
}

cairo_surface_t* XTestClient::capture(xcb_window_t window, int x, int y, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return nullptr;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                          static_cast<int16_t>(x), static_cast<int16_t>(y),
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                            nullptr));
    // Depth 24 arrives as 32 bits a pixel in the server's byte order, which cairo's RGB24
    // shares on this little-endian machine.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.get()) < width * height * 4)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* source = xcb_get_image_data(image.get());
    for (int row = 0; row < height; ++row)
        std::memcpy(target + row * stride, source + row * width * 4, static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

uint32_t XTestClient::pixel(xcb_window_t window, int x, int y) const
{
    cairo_surface_t* image = capture(window);
    if (!image)
        return 0;
    const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    cairo_surface_destroy(image);
    return value;
}

bool XTestClient::writePng(xcb_window_t window, const std::string& path) const
{
    cairo_surface_t* surface = capture(window);
    if (!surface)
        return false;
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

void XTestClient::sync() const
{
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace Dravlin::Testing
