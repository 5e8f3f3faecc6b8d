#pragma once

#include <xcb/xcb.h>

namespace Ui {

// The atoms a window and its drags use, interned once per connection.
struct X11Atoms
{
    xcb_atom_t xdndAware = XCB_ATOM_NONE;
    xcb_atom_t xdndProxy = XCB_ATOM_NONE;
    xcb_atom_t xdndTypeList = XCB_ATOM_NONE;
    xcb_atom_t xdndSelection = XCB_ATOM_NONE;
    xcb_atom_t xdndEnter = XCB_ATOM_NONE;
    xcb_atom_t xdndPosition = XCB_ATOM_NONE;
    xcb_atom_t xdndStatus = XCB_ATOM_NONE;
    xcb_atom_t xdndLeave = XCB_ATOM_NONE;
    xcb_atom_t xdndDrop = XCB_ATOM_NONE;
    xcb_atom_t xdndFinished = XCB_ATOM_NONE;
    xcb_atom_t xdndActionCopy = XCB_ATOM_NONE;
    xcb_atom_t textUriList = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t textPlain = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeDnd = XCB_ATOM_NONE;

    // False when the server did not answer for every one of them.
    bool intern(xcb_connection_t* connection);
};

}  // namespace Ui
