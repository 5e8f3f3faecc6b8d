// A drop target for the drag tests: a top-level window that is XdndAware (version 5) and
// accepts text/uri-list. It reports on standard output, a line each: "ready WINDOW", "enter
// TYPE...", "position X Y", "leave", "drop", "data TEXT" (CR and LF written as \r and \n)
// and "finished", then exits after a drop.
//
//   tonquil-drop-target --at X,Y,W,H [--silent] [--reject] [--proxy] [--timeout SECONDS]
// --silent never answers (a target that hangs); --reject answers that it takes nothing;
// --proxy has the window name, in XdndProxy, a window of another connection that takes the
// messages (and is the one that is XdndAware); the enter line then ends "via-proxy".

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_connection_t* c;
xcb_window_t window;

xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::string atomName(xcb_atom_t a)
{
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
    if (!reply)
        return "?";
    std::string name(xcb_get_atom_name_name(reply),
                     static_cast<size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void sendTo(xcb_window_t to, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4)
{
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = to;
    m.type = type;
    m.data.data32[0] = d0;
    m.data.data32[1] = d1;
    m.data.data32[2] = d2;
    m.data.data32[3] = d3;
    m.data.data32[4] = d4;
    xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv)
{
    int x = 0, y = 0, w = 300, h = 300;
    bool silent = false, reject = false, proxied = false;
    int timeout = 30;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--at" && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d,%d,%d", &x, &y, &w, &h);
        else if (arg == "--silent")
            silent = true;
        else if (arg == "--reject")
            reject = true;
        else if (arg == "--proxy")
            proxied = true;
        else if (arg == "--timeout" && i + 1 < argc)
            timeout = std::atoi(argv[++i]);
        else
        {
            std::fprintf(
                stderr,
                "usage: tonquil-drop-target --at X,Y,W,H [--silent] [--reject] [--proxy] [--timeout S]\n");
            return 2;
        }
    }
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t aware = atom("XdndAware"), typeList = atom("XdndTypeList"), enter = atom("XdndEnter"),
                     position = atom("XdndPosition"), status = atom("XdndStatus"), leave = atom("XdndLeave"),
                     drop = atom("XdndDrop"), finished = atom("XdndFinished"),
                     selection = atom("XdndSelection"), uriList = atom("text/uri-list"),
                     copy = atom("XdndActionCopy"), property = atom("TONQUIL_DROP");

    window = xcb_generate_id(c);
    const uint32_t values[] = {0x3050a0, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const uint32_t version = 5;
    xcb_connection_t* proxyConnection = nullptr;
    if (proxied)
    {
        proxyConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(proxyConnection))
            return 1;
        const xcb_atom_t proxyAtom = atom("XdndProxy");
        const xcb_window_t proxy = xcb_generate_id(proxyConnection);
        xcb_create_window(proxyConnection, 0, proxy, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(proxyConnection, XCB_PROP_MODE_REPLACE, proxy, proxyAtom, XCB_ATOM_WINDOW, 32, 1,
                            &proxy);
        xcb_change_property(proxyConnection, XCB_PROP_MODE_REPLACE, proxy, aware, XCB_ATOM_ATOM, 32, 1,
                            &version);
        std::free(xcb_get_input_focus_reply(proxyConnection, xcb_get_input_focus(proxyConnection), nullptr));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, proxyAtom, XCB_ATOM_WINDOW, 32, 1, &proxy);
    }
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, aware, XCB_ATOM_ATOM, 32, 1, &version);
    xcb_map_window(c, window);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    say("ready " + std::to_string(window));

    bool offered = false;
    xcb_window_t source = XCB_WINDOW_NONE;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    while (std::chrono::steady_clock::now() < end)
    {
        // XDND messages come to the proxy's connection when there is one.
        bool viaProxy = false;
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event && proxyConnection)
        {
            event = xcb_poll_for_event(proxyConnection);
            viaProxy = event != nullptr;
        }
        if (!event)
        {
            if (xcb_connection_has_error(c))
                return 1;
            pollfd p[2] = {{xcb_get_file_descriptor(c), POLLIN, 0},
                           {proxyConnection ? xcb_get_file_descriptor(proxyConnection) : -1, POLLIN, 0}};
            ::poll(p, 2, 100);
            continue;
        }
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_CLIENT_MESSAGE)
        {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (m->type == enter)
            {
                source = m->data.data32[0];
                std::string line = "enter version=" + std::to_string(m->data.data32[1] >> 24);
                std::vector<xcb_atom_t> types;
                if (m->data.data32[1] & 1)
                {
                    xcb_get_property_reply_t* list = xcb_get_property_reply(
                        c, xcb_get_property(c, 0, source, typeList, XCB_ATOM_ATOM, 0, 64), nullptr);
                    if (list)
                    {
                        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list));
                        types.assign(atoms, atoms + xcb_get_property_value_length(list) / 4);
                        std::free(list);
                    }
                    line += " list";
                }
                else
                {
                    for (int i = 2; i < 5; ++i)
                        if (m->data.data32[i] != XCB_ATOM_NONE)
                            types.push_back(m->data.data32[i]);
                }
                offered = false;
                for (const xcb_atom_t type : types)
                {
                    line += " " + atomName(type);
                    offered = offered || type == uriList;
                }
                if (viaProxy)
                    line += " via-proxy";
                say(line);
            }
            else if (m->type == position)
            {
                say("position " + std::to_string(m->data.data32[2] >> 16) + " "
                    + std::to_string(m->data.data32[2] & 0xffff));
                if (!silent)
                {
                    const bool take = offered && !reject;
                    sendTo(m->data.data32[0], status, window, take ? 1 : 0, 0, 0,
                           take ? copy : xcb_atom_t{XCB_ATOM_NONE});
                }
            }
            else if (m->type == leave)
                say("leave");
            else if (m->type == drop)
            {
                say("drop");
                xcb_convert_selection(c, window, selection, uriList, property, m->data.data32[2]);
                xcb_flush(c);
            }
        }
        else if (kind == XCB_SELECTION_NOTIFY)
        {
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            std::string text;
            if (n->property != XCB_ATOM_NONE)
            {
                xcb_get_property_reply_t* data = xcb_get_property_reply(
                    c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr);
                if (data)
                {
                    text.assign(static_cast<const char*>(xcb_get_property_value(data)),
                                static_cast<size_t>(xcb_get_property_value_length(data)));
                    std::free(data);
                }
            }
            std::string escaped;
            for (const char ch : text)
                escaped += ch == '\r'   ? std::string("\\r")
                           : ch == '\n' ? std::string("\\n")
                                        : std::string(1, ch);
            say("data " + escaped);
            sendTo(source, finished, window, text.empty() ? 0 : 1,
                   text.empty() ? xcb_atom_t{XCB_ATOM_NONE} : copy, 0, 0);
            // A round trip before leaving: the server may drop what a client sent just before
            // it closed its connection.
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            say("finished");
            std::free(event);
            break;
        }
        std::free(event);
    }
    if (proxyConnection)
        xcb_disconnect(proxyConnection);
    xcb_disconnect(c);
    return 0;
}
