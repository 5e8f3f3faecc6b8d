#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Ui {

// xcb hands out replies and errors in malloc'd memory that the caller frees.
struct XcbFree
{
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// Waits for a checked request's answer: true when the server did it.
inline bool xcbSucceeded(xcb_connection_t* connection, xcb_void_cookie_t cookie)
{
    XcbReply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
    return !error;
}

}  // namespace Ui
