#include "ui/x11/x11atoms.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace Ui {

bool X11Atoms::intern(xcb_connection_t* connection)
{
    struct Entry
    {
        const char* name;
        xcb_atom_t* atom;
    };
    const Entry entries[] = {
        {"XdndAware", &xdndAware},
        {"XdndProxy", &xdndProxy},
        {"XdndTypeList", &xdndTypeList},
        {"XdndSelection", &xdndSelection},
        {"XdndEnter", &xdndEnter},
        {"XdndPosition", &xdndPosition},
        {"XdndStatus", &xdndStatus},
        {"XdndLeave", &xdndLeave},
        {"XdndDrop", &xdndDrop},
        {"XdndFinished", &xdndFinished},
        {"XdndActionCopy", &xdndActionCopy},
        {"text/uri-list", &textUriList},
        {"text/plain;charset=utf-8", &textPlainUtf8},
        {"text/plain", &textPlain},
        {"UTF8_STRING", &utf8String},
        {"TARGETS", &targets},
        {"_NET_WM_WINDOW_TYPE", &netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_DND", &netWmWindowTypeDnd},
    };
    // All requests first, then all replies: one round trip.
    xcb_intern_atom_cookie_t cookies[std::size(entries)];
    for (size_t i = 0; i < std::size(entries); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(entries[i].name)),
                                     entries[i].name);
    bool all = true;
    for (size_t i = 0; i < std::size(entries); ++i)
    {
        xcb_generic_error_t* error = nullptr;
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], &error);
        if (reply)
            *entries[i].atom = reply->atom;
        else
            all = false;
        std::free(reply);
        std::free(error);
    }
    return all;
}

}  // namespace Ui
