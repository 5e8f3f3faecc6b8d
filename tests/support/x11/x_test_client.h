#pragma once

// A test's own connection to the X server: top-level windows to embed into, input made with
// the XTEST extension, window images read back and written as PNG files.

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

struct _cairo_surface;

namespace Dravlin::Testing {

class XTestClient
{
public:
    // Connects to display (":N"); ok() tells whether it did and XTEST is there.
    explicit XTestClient(const std::string& display);
    ~XTestClient();
    XTestClient(const XTestClient&) = delete;
    XTestClient& operator=(const XTestClient&) = delete;

    bool ok() const { return connection && hasXTest; }
    xcb_connection_t* get() const { return connection; }
    xcb_window_t root() const { return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE}; }

    // A mapped top-level window.
    xcb_window_t createWindow(int16_t x, int16_t y, uint16_t width, uint16_t height);
    void destroyWindow(xcb_window_t window);
    void resize(xcb_window_t window, uint16_t width, uint16_t height);
    std::vector<xcb_window_t> children(xcb_window_t window) const;
    // Size in pixels and position relative to the root; false when there is no such window.
    bool geometry(xcb_window_t window, int& x, int& y, int& width, int& height) const;

    // Input as if from the devices, at root coordinates.
    void moveTo(int x, int y);
    void press(uint8_t button);
    void release(uint8_t button);
    void click(int x, int y, uint8_t button = 1);
    void keyDown(uint32_t keysym);
    void keyUp(uint32_t keysym);
    // Whether another client holds the pointer: a grab of ours fails then.
    bool pointerIsGrabbedElsewhere();
    // Gives the keyboard to the top-level window at a point of the screen, as a window
    // manager does for the window clicked; false when no window is there. Without one, the
    // keys go to whatever lies under the pointer.
    bool focusWindowAt(int x, int y);

    // The window's picture (RGB24), or null; the caller destroys it.
    _cairo_surface* capture(xcb_window_t window) const;
    // The picture of a rectangle of the window (of the screen, for the root), or null.
    _cairo_surface* capture(xcb_window_t window, int x, int y, int width, int height) const;
    // One pixel of the window's picture as 0xRRGGBB; 0 when there is no picture.
    uint32_t pixel(xcb_window_t window, int x, int y) const;
    bool writePng(xcb_window_t window, const std::string& path) const;

    // Waits until the server has handled everything sent so far.
    void sync() const;

private:
    uint8_t keycodeOf(uint32_t keysym) const;

    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
    bool hasXTest = false;
};

}  // namespace Dravlin::Testing
