#pragma once

#include "ui/base/sharedpointer.h"
#include "ui/views/dragging.h"
#include "ui/x11/x11atoms.h"

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Ui {

// The source side of one XDND drag (protocol version 5), run message by message from the
// window's event handler and timer, so that the host's loop, which is often the drop
// target's, keeps running. It owns XdndSelection, grabs pointer and keyboard, shows the
// drag image in a small window under the pointer, talks to the XdndAware window under the
// pointer and answers its requests for the data until the target has finished, the user
// pressed Escape or released over nothing, or a target stayed silent for too long.
class XdndSource
{
public:
    static constexpr auto kStatusTimeout = std::chrono::milliseconds(2000);
    static constexpr auto kFinishedTimeout = std::chrono::milliseconds(5000);
    static constexpr uint32_t kVersion = 5;

    struct Setup
    {
        xcb_connection_t* connection = nullptr;
        const xcb_screen_t* screen = nullptr;
        xcb_visualtype_t* visual = nullptr;
        xcb_window_t sourceWindow = XCB_WINDOW_NONE;
        const X11Atoms* atoms = nullptr;
        double scale = 1;
        uint32_t time = XCB_CURRENT_TIME;  // of the press that starts the drag
        int16_t rootX = 0;
        int16_t rootY = 0;
    };

    // What a drag of a package offers: file paths as a text/uri-list and as plain text, or
    // text alone. False when the package holds neither.
    struct Offer
    {
        std::string uriList;  // empty when the package holds no file path
        std::string text;
    };
    static bool offerOf(const IDataPackage& data, Offer& offer);

    // Null when the drag cannot start: nothing to offer, or the selection or the pointer
    // cannot be had.
    static std::unique_ptr<XdndSource> start(const Setup& setup, const DragDescription& description,
                                             const SharedPointer<IDragCallback>& callback);
    // A drag still running is cancelled.
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Whether the event belonged to the drag (then it was handled).
    bool handleEvent(const xcb_generic_event_t* event);
    // Called now and then: ends a drag whose target stays silent.
    void checkTimeouts();
    bool isDone() const { return phase == Phase::Done; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase
    {
        Dragging,
        DropOnStatus,  // released while a status was awaited
        Dropped,       // waiting for XdndFinished
        Done,
    };
    struct Target
    {
        xcb_window_t window = XCB_WINDOW_NONE;    // the XdndAware window
        xcb_window_t messages = XCB_WINDOW_NONE;  // where messages go: it or its proxy
        uint32_t version = 0;
    };

    XdndSource(const Setup& setup, const SharedPointer<IDragCallback>& callback);
    bool begin(const DragDescription& description);
    void makeImageWindow(CBitmap& bitmap, const CPoint& offset);
    void findEscapeKeys();

    void pointerAt(int16_t x, int16_t y, uint32_t time);
    void sendPosition();
    void released(int16_t x, int16_t y, uint32_t time);
    void drop();
    void cancel();
    void finish(DragOperation result);

    void onStatus(const xcb_client_message_event_t* message);
    void onFinished(const xcb_client_message_event_t* message);
    void onSelectionRequest(const xcb_selection_request_event_t* request);

    Target findTarget(int16_t x, int16_t y);
    bool awareAt(xcb_window_t window, Target& target);
    void send(xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4);
    void sendEnter();
    void sendLeave();

    Setup setup;
    const X11Atoms& atoms;
    SharedPointer<IDragCallback> callback;
    Offer offer;
    std::vector<xcb_atom_t> types;
    std::vector<xcb_keycode_t> escapeKeys;

    Phase phase = Phase::Dragging;
    bool grabbed = false;
    bool keyboardGrabbed = false;
    bool ownsSelection = false;
    xcb_window_t imageWindow = XCB_WINDOW_NONE;
    int32_t imageOffsetX = 0;
    int32_t imageOffsetY = 0;

    Target target;
    bool waitingForStatus = false;
    bool positionPending = false;
    bool accepted = false;
    Clock::time_point waitingSince;
    Clock::time_point droppedAt;
    int16_t rootX = 0;
    int16_t rootY = 0;
    uint32_t time = XCB_CURRENT_TIME;
};

}  // namespace Ui
