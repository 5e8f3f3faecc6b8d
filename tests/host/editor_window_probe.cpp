// Finds Tonquil's editor in a host's window on $DISPLAY, photographs it, clicks the page
// selector's SETTINGS segment with XTEST and checks that the page changed; then photographs
// the host's whole window.
//
//   tonquil-editor-probe --title PREFIX --out DIR [--timeout SECONDS]
//
// The host's window is the top-level window whose name starts with PREFIX; the editor is
// the first window inside it with the editor's proportions. Prints "ok WxH scale S" and
// exits 0 when both pictures show the expected page.

#include "tests/support/x11/x_test_client.h"

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

using namespace Dravlin::Testing;

namespace {

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::string nameOf(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr);
    std::string name;
    if (reply)
    {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return name;
}

bool hasEditorShape(int width, int height)
{
    return width >= 640 && height == static_cast<int>(width * 0.7468750000000001);
}

// The picture's colour at a point in the editor's points, at the scale.
Rgb at(cairo_surface_t* image, double x, double y, double scale)
{
    const auto* row = cairo_image_surface_get_data(image)
                      + static_cast<int>(y * scale) * cairo_image_surface_get_stride(image);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(x * scale)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

int selectedSegment(cairo_surface_t* image, double scale)
{
    if (!image)
        return -3;
    int selected = -1;
    for (int i = 0; i < 3; ++i)
    {
        const Rgb c = at(image, 236 + 129.33 * i + 8, 14, scale);
        if (c == Rgb{36, 36, 36})
            selected = selected < 0 ? i : 99;
        else if (!(c == Rgb{17, 17, 17}))
            return -2;
    }
    return selected;
}

bool showsEvents(cairo_surface_t* image, double scale)
{
    return selectedSegment(image, scale) == 0 && at(image, 223.5, 150, scale) == Rgb{42, 42, 42};
}

bool showsSettings(cairo_surface_t* image, double scale)
{
    return selectedSegment(image, scale) == 2 && at(image, 226, 285, scale) == Rgb{36, 36, 36};
}

// Reads the editor's window back until it shows the page or the time is up; the last picture
// read (null when none could be), for the caller to keep.
template <class Shows>
cairo_surface_t* captureWhenShown(XTestClient& client, xcb_window_t editor, double scale, Shows shows,
                                  std::chrono::steady_clock::time_point end)
{
    for (;;)
    {
        cairo_surface_t* image = client.capture(editor);
        if ((image && shows(image, scale)) || std::chrono::steady_clock::now() >= end)
            return image;
        if (image)
            cairo_surface_destroy(image);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string title, out = ".";
    int timeout = 60;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--title")
            title = argv[i + 1];
        else if (arg == "--out")
            out = argv[i + 1];
        else if (arg == "--timeout")
            timeout = std::atoi(argv[i + 1]);
    }
    const char* display = std::getenv("DISPLAY");
    XTestClient client(display ? display : "");
    if (title.empty() || !client.ok())
    {
        std::fprintf(stderr, "usage: DISPLAY=:N tonquil-editor-probe --title PREFIX --out DIR\n");
        return 2;
    }

    // The host's window, then the editor inside it, as soon as both are there.
    xcb_window_t editor = XCB_WINDOW_NONE;
    xcb_window_t hostWindow = XCB_WINDOW_NONE;
    int x = 0, y = 0, width = 0, height = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    while (editor == XCB_WINDOW_NONE && std::chrono::steady_clock::now() < end)
    {
        for (const xcb_window_t top : client.children(client.root()))
        {
            if (nameOf(client.get(), top).compare(0, title.size(), title) != 0)
                continue;
            std::deque<xcb_window_t> queue{top};
            while (!queue.empty() && editor == XCB_WINDOW_NONE)
            {
                const xcb_window_t w = queue.front();
                queue.pop_front();
                if (w != top && client.geometry(w, x, y, width, height) && hasEditorShape(width, height))
                {
                    editor = w;
                    hostWindow = top;
                }
                for (const xcb_window_t child : client.children(w))
                    queue.push_back(child);
            }
        }
        if (editor == XCB_WINDOW_NONE)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (editor == XCB_WINDOW_NONE)
    {
        std::printf("FAIL: no window named \"%s...\" holding the editor within %d s\n", title.c_str(),
                    timeout);
        return 1;
    }
    const double scale = width / 640.0;
    // Each page must show within a time of its own, however slowly the host starts drawing.
    const auto drawnWithin = std::chrono::seconds(timeout);

    int failures = 0;
    cairo_surface_t* first =
        captureWhenShown(client, editor, scale, showsEvents, std::chrono::steady_clock::now() + drawnWithin);
    const std::string firstPath = out + "/ardour-editor.png";
    if (!first || cairo_surface_write_to_png(first, firstPath.c_str()) != CAIRO_STATUS_SUCCESS)
    {
        std::printf("FAIL: cannot read the editor's window back\n");
        return 1;
    }
    if (!showsEvents(first, scale))
    {
        std::printf("FAIL: the editor does not show the events page within %d s (%s)\n", timeout,
                    firstPath.c_str());
        ++failures;
    }
    cairo_surface_destroy(first);

    client.click(x + static_cast<int>((236 + 129.33 * 2 + 64) * scale), y + static_cast<int>(24 * scale));
    cairo_surface_t* second = captureWhenShown(client, editor, scale, showsSettings,
                                               std::chrono::steady_clock::now() + drawnWithin);
    const std::string secondPath = out + "/ardour-editor-settings.png";
    if (!second || cairo_surface_write_to_png(second, secondPath.c_str()) != CAIRO_STATUS_SUCCESS)
    {
        std::printf("FAIL: cannot read the editor's window back after the click\n");
        return 1;
    }
    if (!showsSettings(second, scale))
    {
        std::printf("FAIL: a click on SETTINGS did not show the settings page within %d s (%s)\n", timeout,
                    secondPath.c_str());
        ++failures;
    }
    cairo_surface_destroy(second);
    // The host's whole window, its own controls around the editor.
    client.writePng(hostWindow, out + "/ardour-window.png");
    if (failures == 0)
        std::printf("ok %dx%d scale %.3g\n", width, height, scale);
    return failures == 0 ? 0 : 1;
}
