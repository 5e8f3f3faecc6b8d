#include "ui/x11/xdndsource.h"

#include "ui/drawing/cbitmap.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/x11/fileuri.h"
#include "ui/x11/xcbreply.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ui {

namespace {

constexpr uint32_t kEscapeKeysym = 0xff1b;
// Deep enough for any host's window tree; a loop in a broken tree stops here.
constexpr int kMaxTreeDepth = 32;

std::string itemText(const IDataPackage& data, uint32_t index, IDataPackage::Type& type)
{
    const void* bytes = nullptr;
    const uint32_t size = data.getData(index, bytes, type);
    if (!bytes || size == 0)
        return {};
    std::string text(static_cast<const char*>(bytes), size);
    // A path comes with its terminating zero.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

}  // namespace

bool XdndSource::offerOf(const IDataPackage& data, Offer& offer)
{
    offer = {};
    std::vector<std::string> paths;
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < data.getCount(); ++i)
    {
        IDataPackage::Type type = IDataPackage::kError;
        std::string text = itemText(data, i, type);
        if (text.empty())
            continue;
        if (type == IDataPackage::kFilePath)
            paths.push_back(std::move(text));
        else if (type == IDataPackage::kText)
            texts.push_back(std::move(text));
    }
    const std::vector<std::string>& lines = paths.empty() ? texts : paths;
    for (size_t i = 0; i < lines.size(); ++i)
        offer.text += (i ? "\n" : "") + lines[i];
    for (const std::string& path : paths)
    {
        const std::string uri = fileUriFromPath(path);
        if (!uri.empty())
            offer.uriList += uri + "\r\n";
    }
    return !offer.text.empty();
}

std::unique_ptr<XdndSource> XdndSource::start(const Setup& setup, const DragDescription& description,
                                              const SharedPointer<IDragCallback>& callback)
{
    if (!setup.connection || !setup.screen || !setup.atoms || !description.data)
        return nullptr;
    std::unique_ptr<XdndSource> source(new XdndSource(setup, callback));
    if (!source->begin(description))
    {
        // Undo what was had without telling the caller's callback: the drag never started.
        source->callback = nullptr;
        source->finish(DragOperation::None);
        return nullptr;
    }
    return source;
}

XdndSource::XdndSource(const Setup& setup, const SharedPointer<IDragCallback>& callback)
: setup(setup)
, atoms(*setup.atoms)
, callback(callback)
, rootX(setup.rootX)
, rootY(setup.rootY)
, time(setup.time)
{
}

XdndSource::~XdndSource()
{
    if (phase != Phase::Done)
    {
        if (phase != Phase::Dropped)
            sendLeave();
        finish(DragOperation::None);
    }
}

bool XdndSource::begin(const DragDescription& description)
{
    if (!offerOf(*description.data, offer))
        return false;
    if (!offer.uriList.empty())
        types.push_back(atoms.textUriList);
    // Plain text under each of the names targets ask for it by.
    types.insert(types.end(), {atoms.textPlainUtf8, atoms.utf8String, atoms.textPlain});

    xcb_connection_t* c = setup.connection;
    if (!xcbSucceeded(c, xcb_set_selection_owner_checked(c, setup.sourceWindow, atoms.xdndSelection, time)))
        return false;
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.xdndSelection), nullptr));
    ownsSelection = owner && owner->owner == setup.sourceWindow;
    if (!ownsSelection)
        return false;
    if (!xcbSucceeded(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, setup.sourceWindow,
                                                     atoms.xdndTypeList, XCB_ATOM_ATOM, 32,
                                                     static_cast<uint32_t>(types.size()), types.data())))
        return false;

    const uint16_t events =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    XcbReply<xcb_grab_pointer_reply_t> pointer(
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, setup.sourceWindow, events, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, time),
                               nullptr));
    grabbed = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    if (!grabbed)
        return false;
    // Escape cancels; without the keyboard the drag still works, only without that.
    XcbReply<xcb_grab_keyboard_reply_t> keyboard(xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, setup.sourceWindow, time, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    keyboardGrabbed = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    if (keyboardGrabbed)
        findEscapeKeys();

    if (description.bitmap)
        makeImageWindow(*description.bitmap, description.bitmapOffset);
    pointerAt(rootX, rootY, time);
    xcb_flush(c);
    return true;
}

void XdndSource::findEscapeKeys()
{
    xcb_connection_t* c = setup.connection;
    const xcb_setup_t* info = xcb_get_setup(c);
    const uint8_t count = static_cast<uint8_t>(info->max_keycode - info->min_keycode + 1);
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, info->min_keycode, count), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < length; ++i)
    {
        if (syms[i] == kEscapeKeysym)
            escapeKeys.push_back(
                static_cast<xcb_keycode_t>(info->min_keycode + i / mapping->keysyms_per_keycode));
    }
}

void XdndSource::makeImageWindow(CBitmap& bitmap, const CPoint& offset)
{
    xcb_connection_t* c = setup.connection;
    const double scale = setup.scale > 0 ? setup.scale : 1;
    const auto w = static_cast<uint16_t>(std::clamp(std::lround(bitmap.getWidth() * scale), 1L, 1024L));
    const auto h = static_cast<uint16_t>(std::clamp(std::lround(bitmap.getHeight() * scale), 1L, 1024L));
    imageOffsetX = static_cast<int32_t>(std::lround(offset.x * scale));
    imageOffsetY = static_cast<int32_t>(std::lround(offset.y * scale));

    // The picture becomes the window's background, which the server shows by itself.
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    if (!xcbSucceeded(
            c, xcb_create_pixmap_checked(c, setup.screen->root_depth, pixmap, setup.screen->root, w, h)))
        return;
    // Drawn into an image like everything the toolkit draws, then put onto the pixmap in the
    // screen's own pixel format.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(image);
    // Without a compositor a window cannot be see-through: the picture lies on a neutral grey.
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    {
        CDrawContext context(cr, scale, nullptr);
        bitmap.draw(&context, CRect(0, 0, bitmap.getWidth(), bitmap.getHeight()));
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
    cairo_surface_t* surface = cairo_xcb_surface_create(c, pixmap, setup.visual, w, h);
    cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(image);

    imageWindow = xcb_generate_id(c);
    const uint32_t values[] = {pixmap, 0, 1, 1};
    const xcb_void_cookie_t created = xcb_create_window_checked(
        c, setup.screen->root_depth, imageWindow, setup.screen->root,
        static_cast<int16_t>(rootX + imageOffsetX), static_cast<int16_t>(rootY + imageOffsetY), w, h, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, setup.screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER, values);
    xcb_free_pixmap(c, pixmap);
    if (!xcbSucceeded(c, created))
    {
        imageWindow = XCB_WINDOW_NONE;
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, imageWindow, atoms.netWmWindowType, XCB_ATOM_ATOM, 32, 1,
                        &atoms.netWmWindowTypeDnd);
    xcb_map_window(c, imageWindow);
}

bool XdndSource::handleEvent(const xcb_generic_event_t* event)
{
    if (phase == Phase::Done)
        return false;
    switch (event->response_type & 0x7f)
    {
        case XCB_MOTION_NOTIFY:
        {
            if (!grabbed)
                return false;
            const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
            pointerAt(motion->root_x, motion->root_y, motion->time);
            return true;
        }
        case XCB_BUTTON_PRESS: return grabbed;
        case XCB_BUTTON_RELEASE:
        {
            if (!grabbed)
                return false;
            const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
            if (release->detail >= 4 && release->detail <= 7)
                return true;  // the wheel while dragging
            released(release->root_x, release->root_y, release->time);
            return true;
        }
        case XCB_KEY_PRESS:
        {
            if (!keyboardGrabbed)
                return false;
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            if (std::find(escapeKeys.begin(), escapeKeys.end(), key->detail) != escapeKeys.end()
                && phase != Phase::Dropped)
                cancel();
            return true;
        }
        case XCB_KEY_RELEASE: return keyboardGrabbed;
        case XCB_CLIENT_MESSAGE:
        {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->format != 32 || message->window != setup.sourceWindow)
                return false;
            if (message->type == atoms.xdndStatus)
                onStatus(message);
            else if (message->type == atoms.xdndFinished)
                onFinished(message);
            else
                return false;
            return true;
        }
        case XCB_SELECTION_REQUEST:
        {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            if (request->selection != atoms.xdndSelection)
                return false;
            onSelectionRequest(request);
            return true;
        }
        case XCB_SELECTION_CLEAR:
        {
            const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
            if (clear->selection != atoms.xdndSelection)
                return false;
            ownsSelection = false;
            return true;
        }
        default: return false;
    }
}

void XdndSource::pointerAt(int16_t x, int16_t y, uint32_t when)
{
    rootX = x;
    rootY = y;
    time = when;
    if (imageWindow != XCB_WINDOW_NONE)
    {
        const uint32_t values[] = {static_cast<uint32_t>(x + imageOffsetX),
                                   static_cast<uint32_t>(y + imageOffsetY)};
        xcb_configure_window(setup.connection, imageWindow, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             values);
    }
    if (phase != Phase::Dragging)
        return;
    // One position at a time: the next waits for the target's status.
    if (waitingForStatus)
        positionPending = true;
    else
        sendPosition();
    xcb_flush(setup.connection);
}

void XdndSource::sendPosition()
{
    positionPending = false;
    const Target found = findTarget(rootX, rootY);
    if (found.window != target.window)
    {
        sendLeave();
        target = found;
        accepted = false;
        sendEnter();
    }
    if (target.window == XCB_WINDOW_NONE)
        return;
    const uint32_t position =
        (static_cast<uint32_t>(static_cast<uint16_t>(rootX)) << 16) | static_cast<uint16_t>(rootY);
    send(atoms.xdndPosition, setup.sourceWindow, 0, position, time, atoms.xdndActionCopy);
    waitingForStatus = true;
    waitingSince = Clock::now();
}

void XdndSource::sendEnter()
{
    if (target.window == XCB_WINDOW_NONE)
        return;
    // More than three types: the target reads them from XdndTypeList.
    const uint32_t flags = (target.version << 24) | (types.size() > 3 ? 1u : 0u);
    auto typeAt = [this](size_t i) { return i < types.size() ? types[i] : xcb_atom_t{XCB_ATOM_NONE}; };
    send(atoms.xdndEnter, setup.sourceWindow, flags, typeAt(0), typeAt(1), typeAt(2));
}

void XdndSource::sendLeave()
{
    if (target.window == XCB_WINDOW_NONE)
        return;
    send(atoms.xdndLeave, setup.sourceWindow, 0, 0, 0, 0);
    target = {};
    waitingForStatus = false;
    accepted = false;
}

void XdndSource::send(xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4)
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // The window field names the aware window even when a proxy receives the message.
    message.window = target.window;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    message.data.data32[4] = d4;
    xcb_send_event(setup.connection, 0, target.messages, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
}

void XdndSource::onStatus(const xcb_client_message_event_t* message)
{
    if (message->data.data32[0] != target.window || !waitingForStatus)
        return;
    waitingForStatus = false;
    accepted = (message->data.data32[1] & 1) != 0;
    if (phase == Phase::DropOnStatus)
        drop();
    else if (positionPending)
        sendPosition();
    xcb_flush(setup.connection);
}

void XdndSource::released(int16_t x, int16_t y, uint32_t when)
{
    rootX = x;
    rootY = y;
    time = when;
    // The pointer is the user's again at once; the rest goes on by messages.
    xcb_ungrab_pointer(setup.connection, when);
    if (keyboardGrabbed)
        xcb_ungrab_keyboard(setup.connection, when);
    grabbed = keyboardGrabbed = false;
    if (imageWindow != XCB_WINDOW_NONE)
        xcb_unmap_window(setup.connection, imageWindow);
    if (target.window == XCB_WINDOW_NONE)
        finish(DragOperation::None);
    else if (waitingForStatus)
        phase = Phase::DropOnStatus;
    else
        drop();
    xcb_flush(setup.connection);
}

void XdndSource::drop()
{
    if (!accepted)
    {
        cancel();
        return;
    }
    send(atoms.xdndDrop, setup.sourceWindow, 0, time, 0, 0);
    phase = Phase::Dropped;
    droppedAt = Clock::now();
}

void XdndSource::cancel()
{
    sendLeave();
    finish(DragOperation::None);
}

void XdndSource::onFinished(const xcb_client_message_event_t* message)
{
    if (message->data.data32[0] != target.window || phase != Phase::Dropped)
        return;
    // Before version 5 the target does not say whether it took the data.
    const bool took = target.version < 5 || (message->data.data32[1] & 1) != 0;
    finish(took ? DragOperation::Copy : DragOperation::None);
}

void XdndSource::onSelectionRequest(const xcb_selection_request_event_t* request)
{
    xcb_connection_t* c = setup.connection;
    // Old clients name no property: the target's name serves as one.
    xcb_atom_t property = request->property != XCB_ATOM_NONE ? request->property : request->target;
    const std::string* bytes = nullptr;
    if (request->target == atoms.textUriList && !offer.uriList.empty())
        bytes = &offer.uriList;
    else if (request->target == atoms.textPlainUtf8 || request->target == atoms.utf8String
             || request->target == atoms.textPlain)
        bytes = &offer.text;

    bool written = false;
    if (!ownsSelection)
        written = false;
    else if (request->target == atoms.targets)
    {
        std::vector<xcb_atom_t> list = types;
        list.push_back(atoms.targets);
        written = xcbSucceeded(c, xcb_change_property_checked(
                                      c, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM,
                                      32, static_cast<uint32_t>(list.size()), list.data()));
    }
    else if (bytes)
    {
        written = xcbSucceeded(c, xcb_change_property_checked(
                                      c, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target,
                                      8, static_cast<uint32_t>(bytes->size()), bytes->data()));
    }
    xcb_selection_notify_event_t notify;
    std::memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = written ? property : xcb_atom_t{XCB_ATOM_NONE};
    xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

void XdndSource::checkTimeouts()
{
    const auto now = Clock::now();
    if ((phase == Phase::Dragging || phase == Phase::DropOnStatus) && waitingForStatus
        && now - waitingSince > kStatusTimeout)
        cancel();
    else if (phase == Phase::Dropped && now - droppedAt > kFinishedTimeout)
        finish(DragOperation::None);
}

void XdndSource::finish(DragOperation result)
{
    if (phase == Phase::Done)
        return;
    phase = Phase::Done;
    xcb_connection_t* c = setup.connection;
    if (grabbed)
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (keyboardGrabbed)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    grabbed = keyboardGrabbed = false;
    if (imageWindow != XCB_WINDOW_NONE)
        xcb_destroy_window(c, imageWindow);
    imageWindow = XCB_WINDOW_NONE;
    if (ownsSelection)
        xcb_set_selection_owner(c, XCB_WINDOW_NONE, atoms.xdndSelection, XCB_CURRENT_TIME);
    ownsSelection = false;
    xcb_delete_property(c, setup.sourceWindow, atoms.xdndTypeList);
    xcb_flush(c);
    if (callback)
    {
        SharedPointer<IDragCallback> told = std::move(callback);
        told->dragEnded(result);
    }
}

bool XdndSource::awareAt(xcb_window_t window, Target& found)
{
    xcb_connection_t* c = setup.connection;
    const auto awareCookie = xcb_get_property(c, 0, window, atoms.xdndAware, XCB_ATOM_ATOM, 0, 1);
    const auto proxyCookie = xcb_get_property(c, 0, window, atoms.xdndProxy, XCB_ATOM_WINDOW, 0, 1);
    XcbReply<xcb_get_property_reply_t> aware(xcb_get_property_reply(c, awareCookie, nullptr));
    XcbReply<xcb_get_property_reply_t> proxy(xcb_get_property_reply(c, proxyCookie, nullptr));

    auto firstValue = [](xcb_get_property_reply_t* reply, uint32_t& value) {
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
            return false;
        value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        return true;
    };
    uint32_t version = 0;
    const bool hasAware = firstValue(aware.get(), version);
    xcb_window_t messages = window;
    uint32_t proxyWindow = XCB_WINDOW_NONE;
    if (firstValue(proxy.get(), proxyWindow) && proxyWindow != XCB_WINDOW_NONE)
    {
        // A proxy counts only when it names itself as its own proxy, and it is the one
        // whose XdndAware tells the version.
        const auto selfCookie = xcb_get_property(c, 0, proxyWindow, atoms.xdndProxy, XCB_ATOM_WINDOW, 0, 1);
        const auto versionCookie = xcb_get_property(c, 0, proxyWindow, atoms.xdndAware, XCB_ATOM_ATOM, 0, 1);
        XcbReply<xcb_get_property_reply_t> self(xcb_get_property_reply(c, selfCookie, nullptr));
        XcbReply<xcb_get_property_reply_t> proxyVersion(xcb_get_property_reply(c, versionCookie, nullptr));
        uint32_t named = XCB_WINDOW_NONE;
        if (firstValue(self.get(), named) && named == proxyWindow)
        {
            messages = proxyWindow;
            uint32_t v = 0;
            if (firstValue(proxyVersion.get(), v))
                version = v;
            else if (!hasAware)
                return false;
        }
        else if (!hasAware)
            return false;
    }
    else if (!hasAware)
        return false;
    // Version 3 is the oldest whose messages look like ours.
    if (version < 3)
        return false;
    found.window = window;
    found.messages = messages;
    found.version = std::min(version, kVersion);
    return true;
}

XdndSource::Target XdndSource::findTarget(int16_t x, int16_t y)
{
    xcb_connection_t* c = setup.connection;
    const xcb_window_t root = setup.screen->root;
    // The top-level windows under the point, topmost first, leaving out the drag image.
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributes(static_cast<size_t>(count));
    std::vector<xcb_get_geometry_cookie_t> geometries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        attributes[static_cast<size_t>(i)] = xcb_get_window_attributes(c, children[i]);
        geometries[static_cast<size_t>(i)] = xcb_get_geometry(c, children[i]);
    }
    xcb_window_t topLevel = XCB_WINDOW_NONE;
    for (int i = count - 1; i >= 0; --i)
    {
        XcbReply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(c, attributes[static_cast<size_t>(i)], nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, geometries[static_cast<size_t>(i)], nullptr));
        if (topLevel != XCB_WINDOW_NONE || children[i] == imageWindow || !attribute || !geometry
            || attribute->map_state != XCB_MAP_STATE_VIEWABLE
            || attribute->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const int32_t right = geometry->x + geometry->width + 2 * geometry->border_width;
        const int32_t bottom = geometry->y + geometry->height + 2 * geometry->border_width;
        if (x >= geometry->x && y >= geometry->y && x < right && y < bottom)
            topLevel = children[i];
    }
    // Down from there to the first window that takes drops (a window manager's frame
    // does not; the client window inside it does).
    xcb_window_t window = topLevel;
    for (int depth = 0; window != XCB_WINDOW_NONE && depth < kMaxTreeDepth; ++depth)
    {
        Target found;
        if (awareAt(window, found))
            return found;
        XcbReply<xcb_translate_coordinates_reply_t> below(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, root, window, x, y), nullptr));
        if (!below || below->child == XCB_WINDOW_NONE || below->child == window)
            break;
        window = below->child;
    }
    return {};
}

}  // namespace Ui
