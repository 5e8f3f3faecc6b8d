#include "ui/x11/x11platformframe.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/tasks/tasks.h"
#include "ui/views/dragging.h"
#include "ui/x11/x11shmimage.h"
#include "ui/x11/xcbreply.h"
#include "ui/x11/xdndsource.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

constexpr uint32_t kWindowEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS
                                   | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION
                                   | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr uint16_t kGrabEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
                                 | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW;

const xcb_screen_t* screenOfRoot(xcb_connection_t* connection, xcb_window_t root)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
    {
        if (it.data->root == root)
            return it.data;
    }
    return nullptr;
}

xcb_visualtype_t* visualOf(const xcb_screen_t* screen, xcb_visualid_t id)
{
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth))
    {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
        {
            if (visual.data->visual_id == id)
                return visual.data;
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<X11PlatformFrame> X11PlatformFrame::create(IPlatformFrameCallback* frame, uint32_t parent,
                                                           IRunLoop* runLoop)
{
    if (!frame || !runLoop || parent == XCB_WINDOW_NONE)
        return nullptr;
    std::unique_ptr<X11PlatformFrame> window(new X11PlatformFrame(frame, runLoop));
    if (!window->open(parent))
        return nullptr;
    return window;
}

X11PlatformFrame::X11PlatformFrame(IPlatformFrameCallback* frame, IRunLoop* runLoop)
: frame(frame)
, runLoop(runLoop)
{
}

X11PlatformFrame::~X11PlatformFrame()
{
    close();
}

bool X11PlatformFrame::open(uint32_t parent)
{
    // The display of the process's environment, on a connection of the editor's own.
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return false;
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), nullptr));
    if (!geometry)
        return false;
    screen = screenOfRoot(connection, geometry->root);
    visual = screen ? visualOf(screen, screen->root_visual) : nullptr;
    if (!visual || !atoms.intern(connection))
        return false;

    sizeChanged();
    windowId = xcb_generate_id(connection);
    // The screen's own visual and colormap, whatever the parent's are; no background, so the
    // server never clears what the window shows before it is drawn again.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, kWindowEvents,
                               screen->default_colormap};
    const xcb_void_cookie_t created = xcb_create_window_checked(
        connection, screen->root_depth, windowId, parent, 0, 0, static_cast<uint16_t>(std::max(width, 1)),
        static_cast<uint16_t>(std::max(height, 1)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
        values);
    if (!xcbSucceeded(connection, created))
    {
        windowId = XCB_WINDOW_NONE;
        return false;
    }
    if (!xcbSucceeded(connection, xcb_map_window_checked(connection, windowId)))
        return false;
    windowSurface =
        cairo_xcb_surface_create(connection, windowId, visual, std::max(width, 1), std::max(height, 1));
    findDirectUpload();
    if (cairo_surface_status(windowSurface) != CAIRO_STATUS_SUCCESS)
        return false;

    eventsRegistered = runLoop->registerEventHandler(xcb_get_file_descriptor(connection), this);
    timerRegistered = runLoop->registerTimer(kTimerMilliseconds, this);
    return eventsRegistered && timerRegistered;
}

void X11PlatformFrame::findDirectUpload()
{
    // The image can go to the server as it is when the screen keeps its pixels the same way:
    // 24 bits of colour in 32-bit pixels, red highest, in this machine's byte order.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint16_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    bool fits = screen->root_depth == 24 && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff
                && (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == littleEndian;
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
    {
        if (format.data->depth == 24)
            thirtyTwoBits = format.data->bits_per_pixel == 32;
    }
    if (fits && thirtyTwoBits)
    {
        gc = xcb_generate_id(connection);
        if (!xcbSucceeded(connection, xcb_create_gc_checked(connection, gc, windowId, 0, nullptr)))
            gc = XCB_NONE;
    }
    directUpload = gc != XCB_NONE;
}

void X11PlatformFrame::close()
{
    if (timerRegistered)
        runLoop->unregisterTimer(this);
    if (eventsRegistered)
        runLoop->unregisterEventHandler(this);
    timerRegistered = eventsRegistered = false;
    drag.reset();
    if (windowSurface)
    {
        // cairo keeps a device per connection; it must be finished before the connection
        // closes, or a later connection at the same address would find it again.
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(windowSurface));
        cairo_surface_destroy(windowSurface);
        windowSurface = nullptr;
        if (device)
        {
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
    }
    if (backing)
        cairo_surface_destroy(backing);
    backing = nullptr;
    shared.reset();
    if (connection && gc != XCB_NONE && !broken)
        xcb_free_gc(connection, gc);
    gc = XCB_NONE;
    if (connection)
    {
        if (windowId != XCB_WINDOW_NONE && !broken)
        {
            // Gone from the server before this returns: the host may look at, or destroy,
            // its own window next.
            xcb_destroy_window(connection, windowId);
            sync();
        }
        xcb_disconnect(connection);
    }
    connection = nullptr;
    windowId = XCB_WINDOW_NONE;
}

void X11PlatformFrame::onEvent()
{
    handleEvents();
}

void X11PlatformFrame::onTimer()
{
    tick();
}

size_t X11PlatformFrame::tick()
{
    // Replies read for other requests may have queued events without the descriptor
    // showing anything to read.
    handleEvents();
    Tasks::runMainQueue();
    if (drag)
    {
        drag->checkTimeouts();
        endDragIfDone();
    }
    return render();
}

void X11PlatformFrame::handleEvents()
{
    if (broken)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        // Of a run of motion events only the last one matters.
        if ((event->response_type & 0x7f) == XCB_MOTION_NOTIFY)
        {
            while (xcb_generic_event_t* next = xcb_poll_for_queued_event(connection))
            {
                if ((next->response_type & 0x7f) != XCB_MOTION_NOTIFY)
                {
                    handleEvent(event);
                    std::free(event);
                    event = next;
                    break;
                }
                std::free(event);
                event = next;
            }
        }
        handleEvent(event);
        std::free(event);
        endDragIfDone();
        if (broken)
            return;
    }
    if (xcb_connection_has_error(connection))
    {
        connectionBroke();
        return;
    }
    if (!exposed.empty())
    {
        copyToWindow(exposed);
        exposed.clear();
    }
}

void X11PlatformFrame::connectionBroke()
{
    // The server went away: nothing more can be shown; stop waiting on the descriptor,
    // which would be readable for ever.
    broken = true;
    if (eventsRegistered)
        runLoop->unregisterEventHandler(this);
    eventsRegistered = false;
    drag.reset();
}

void X11PlatformFrame::handleEvent(const xcb_generic_event_t* event)
{
    if (shared && shared->handleEvent(event))
        return;
    if (drag && drag->handleEvent(event))
        return;
    switch (event->response_type & 0x7f)
    {
        case XCB_EXPOSE:
        {
            const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
            if (expose->window == windowId)
                exposed.push_back({expose->x, expose->y, expose->width, expose->height});
            break;
        }
        case XCB_BUTTON_PRESS:
            handleButtonPress(reinterpret_cast<const xcb_button_press_event_t*>(event));
            break;
        case XCB_BUTTON_RELEASE:
            handleButtonRelease(reinterpret_cast<const xcb_button_release_event_t*>(event));
            break;
        case XCB_MOTION_NOTIFY:
            handleMotion(reinterpret_cast<const xcb_motion_notify_event_t*>(event));
            break;
        case XCB_LEAVE_NOTIFY: handleLeave(reinterpret_cast<const xcb_leave_notify_event_t*>(event)); break;
        default: break;
    }
}

CPoint X11PlatformFrame::toPoints(int32_t x, int32_t y) const
{
    const double scale = frame->platformGetScaleFactor();
    return CPoint(x / scale, y / scale);
}

void X11PlatformFrame::handleButtonPress(const xcb_button_press_event_t* event)
{
    if (event->event != windowId)
        return;
    eventTime = event->time;
    eventRootX = event->root_x;
    eventRootY = event->root_y;
    const int32_t modifiers = modifiersFromX11(event->state);
    const CPoint where = toPoints(event->event_x, event->event_y);
    if (const float distance = wheelDistanceFromX11(event->detail); distance != 0)
    {
        frame->platformOnMouseWheel(where, distance, CButtonState(heldButtons | modifiers));
        return;
    }
    const int32_t button = buttonFromX11(event->detail);
    if (button == 0)
        return;
    heldButtons |= button;
    int32_t state = heldButtons | modifiers;
    if (clicks.press(button, event->time, event->event_x, event->event_y))
        state |= kDoubleClick;
    if (!pointerGrabbed)
        grabPointer(event->time);
    CPoint at = where;
    frame->platformOnMouseDown(at, CButtonState(state));
    handOverToDrag();
}

void X11PlatformFrame::handleButtonRelease(const xcb_button_release_event_t* event)
{
    if (event->event != windowId)
        return;
    eventTime = event->time;
    const int32_t button = buttonFromX11(event->detail);
    if (button == 0 || !(heldButtons & button))
        return;
    heldButtons &= ~button;
    CPoint where = toPoints(event->event_x, event->event_y);
    frame->platformOnMouseUp(where, CButtonState(button | modifiersFromX11(event->state)));
    if (heldButtons == 0)
        ungrabPointer();
}

void X11PlatformFrame::handleMotion(const xcb_motion_notify_event_t* event)
{
    if (event->event != windowId)
        return;
    eventTime = event->time;
    eventRootX = event->root_x;
    eventRootY = event->root_y;
    CPoint where = toPoints(event->event_x, event->event_y);
    frame->platformOnMouseMoved(where, CButtonState(heldButtons | modifiersFromX11(event->state)));
    handOverToDrag();
}

void X11PlatformFrame::handOverToDrag()
{
    if (!dragStarted)
        return;
    // The drag owns the pointer from now on; the view that started it hears no more of
    // this press.
    dragStarted = false;
    heldButtons = 0;
    pointerGrabbed = false;
    cancelMouse();
}

void X11PlatformFrame::handleLeave(const xcb_leave_notify_event_t* event)
{
    // Another client took the pointer while a button was held: the press is over for us.
    if (event->event == windowId && event->mode == XCB_NOTIFY_MODE_GRAB && heldButtons != 0
        && !pointerGrabbed)
        cancelMouse();
}

void X11PlatformFrame::cancelMouse()
{
    heldButtons = 0;
    frame->platformOnMouseCancel();
}

void X11PlatformFrame::grabPointer(uint32_t time)
{
    XcbReply<xcb_grab_pointer_reply_t> reply(
        xcb_grab_pointer_reply(connection,
                               xcb_grab_pointer(connection, 0, windowId, kGrabEvents, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, time),
                               nullptr));
    pointerGrabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void X11PlatformFrame::ungrabPointer()
{
    if (!pointerGrabbed)
        return;
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    pointerGrabbed = false;
}

bool X11PlatformFrame::doDrag(const DragDescription& description,
                              const SharedPointer<IDragCallback>& callback)
{
    // A drag follows a held button (from its press or a move): the release is its drop.
    if (broken || drag || !description.data || heldButtons == 0)
        return false;
    XdndSource::Setup setup;
    setup.connection = connection;
    setup.screen = screen;
    setup.visual = visual;
    setup.sourceWindow = windowId;
    setup.atoms = &atoms;
    setup.scale = frame->platformGetScaleFactor();
    setup.time = eventTime;
    setup.rootX = eventRootX;
    setup.rootY = eventRootY;
    drag = XdndSource::start(setup, description, callback);
    dragStarted = drag != nullptr;
    return dragStarted;
}

void X11PlatformFrame::endDragIfDone()
{
    if (drag && drag->isDone())
        drag.reset();
}

void X11PlatformFrame::sizeChanged()
{
    if (!explicitSize)
    {
        const CRect size = frame->platformGetSize();
        const double scale = frame->platformGetScaleFactor();
        width = pixelsFor(size.getWidth(), scale);
        height = pixelsFor(size.getHeight(), scale);
    }
    applySize();
}

void X11PlatformFrame::setPixelSize(int32_t newWidth, int32_t newHeight)
{
    explicitSize = true;
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    applySize();
}

void X11PlatformFrame::applySize()
{
    drawAll = true;
    if (windowId == XCB_WINDOW_NONE || broken)
        return;
    const uint32_t values[] = {static_cast<uint32_t>(std::max(width, 1)),
                               static_cast<uint32_t>(std::max(height, 1))};
    xcb_configure_window(connection, windowId, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
    if (windowSurface)
        cairo_xcb_surface_set_size(windowSurface, std::max(width, 1), std::max(height, 1));
}

bool X11PlatformFrame::ensureBacking()
{
    const int32_t w = std::max(width, 1);
    const int32_t h = std::max(height, 1);
    if (backing && cairo_image_surface_get_width(backing) == w
        && cairo_image_surface_get_height(backing) == h)
        return true;
    if (backing)
        cairo_surface_destroy(backing);
    backing = nullptr;
    shared.reset();
    drawAll = true;
    // Memory shared with the server where it can be had: the frame then travels without
    // being copied through the connection.
    if (directUpload)
        shared = X11ShmImage::create(connection, w, h);
    if (shared)
        backing = cairo_surface_reference(shared->surface());
    else
        backing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    return cairo_surface_status(backing) == CAIRO_STATUS_SUCCESS;
}

size_t X11PlatformFrame::render()
{
    if (broken || !windowSurface)
        return 0;
    if (!ensureBacking())
        return 0;
    if (!drawAll && !frame->platformHasInvalidRects())
        return 0;
    // The server still copies the last frame out of the shared image: the next waits.
    if (shared && shared->busy())
        return 0;
    std::vector<PixelRect> dirty;
    const size_t drawn = renderFrame(*frame, backing, width, height, drawAll, &dirty);
    drawAll = false;
    copyToWindow(dirty);
    ++frames;
    return drawn;
}

void X11PlatformFrame::copyToWindow(const std::vector<PixelRect>& rects)
{
    if (!backing || !windowSurface || rects.empty())
        return;
    if (shared)
    {
        for (size_t i = 0; i < rects.size(); ++i)
            shared->put(windowId, gc, rects[i].x, rects[i].y, rects[i].width, rects[i].height,
                        i + 1 == rects.size());
    }
    else
    {
        cairo_t* cr = cairo_create(windowSurface);
        for (const PixelRect& rect : rects)
            cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, backing, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(windowSurface);
    }
    xcb_flush(connection);
}

bool X11PlatformFrame::sync()
{
    if (broken || !connection)
        return false;
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply != nullptr;
}

}  // namespace Ui
