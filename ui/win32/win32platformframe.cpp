#include "ui/win32/win32platformframe.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/tasks/tasks.h"
#include "ui/views/dragging.h"
#include "ui/win32/oledataobject.h"
#include "ui/win32/oledropsource.h"
#include "ui/win32/win32buttonstate.h"
#include "ui/win32/win32windowclass.h"

#include <cairo.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Ui {

namespace {

constexpr UINT_PTR kTimerId = 1;

DWORD keyFlagOf(int32_t buttons)
{
    if (buttons & kLButton)
        return MK_LBUTTON;
    if (buttons & kMButton)
        return MK_MBUTTON;
    if (buttons & kRButton)
        return MK_RBUTTON;
    if (buttons & kButton4)
        return MK_XBUTTON1;
    return MK_XBUTTON2;
}

}  // namespace

std::unique_ptr<Win32PlatformFrame> Win32PlatformFrame::create(IPlatformFrameCallback* frame, HWND parent)
{
    if (!frame || !parent || !IsWindow(parent))
        return nullptr;
    std::unique_ptr<Win32PlatformFrame> window(new Win32PlatformFrame(frame));
    if (!window->open(parent))
        return nullptr;
    return window;
}

Win32PlatformFrame::Win32PlatformFrame(IPlatformFrameCallback* frame)
: frame(frame)
{
}

Win32PlatformFrame::~Win32PlatformFrame()
{
    close();
}

bool Win32PlatformFrame::open(HWND parent)
{
    classAcquired = Win32WindowClass::acquire(windowProcedure);
    if (!classAcquired)
        return false;
    // Drags need OLE on this thread. It counts: the host's own initialisation stays, and
    // close gives back this one. A thread the host made multithreaded cannot have it; the
    // window then works without drags.
    oleInitialized = SUCCEEDED(OleInitialize(nullptr));

    sizeChanged();
    hwnd = CreateWindowExW(0, Win32WindowClass::name().c_str(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           0, 0, std::max(width, 1), std::max(height, 1), parent, nullptr,
                           Win32WindowClass::moduleInstance(), this);
    if (!hwnd)
        return false;
    timerRunning = SetTimer(hwnd, kTimerId, kTimerMilliseconds, nullptr) != 0;
    return timerRunning;
}

void Win32PlatformFrame::close()
{
    life->alive = false;
    if (hwnd)
    {
        if (timerRunning)
            KillTimer(hwnd, kTimerId);
        timerRunning = false;
        releaseCapture();
        // The window hears nothing more of the frame's; its last messages go to the system.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    freeBacking();
    if (classAcquired)
        Win32WindowClass::release();
    classAcquired = false;
    if (oleInitialized)
    {
        // A drag still running in the host's call stack needs OLE until it returns.
        if (dragging)
            life->oleToRelease = true;
        else
            OleUninitialize();
    }
    oleInitialized = false;
}

LRESULT CALLBACK Win32PlatformFrame::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* self =
            static_cast<Win32PlatformFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32PlatformFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT Win32PlatformFrame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const Win32MouseButton mouse = mouseButtonOf(message, wParam); mouse.action != Win32MouseAction::None)
    {
        if (mouse.action == Win32MouseAction::Up)
            buttonUp(mouse.button, wParam, lParam);
        else
            buttonDown(mouse.button, mouse.action == Win32MouseAction::DoubleClick, wParam, lParam);
        // The extra buttons' messages say they were handled by answering TRUE.
        return message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK ? TRUE : 0;
    }
    switch (message)
    {
        case WM_TIMER:
            if (wParam != kTimerId)
                break;
            tick();
            return 0;
        case WM_PAINT: paint(); return 0;
        // Every pixel comes from the image: nothing is erased first.
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE: mouseMoved(wParam, lParam); return 0;
        case WM_MOUSEWHEEL:
        {
            // Unheard wheels go on to the host's window.
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(hwnd, &at);
            if (frame->platformOnMouseWheel(
                    toPoints(at.x, at.y), wheelDistanceFromWin32(wParam),
                    CButtonState(heldButtons | currentModifiers(GET_KEYSTATE_WPARAM(wParam)))))
                return 0;
            break;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd)
                captureLost();
            return 0;
        default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

size_t Win32PlatformFrame::tick()
{
    const std::shared_ptr<Life> keep = life;
    Tasks::runMainQueue();
    if (!keep->alive)
        return 0;
    const size_t drawn = render();
    // The copy onto the window follows at once, in this tick.
    if (drawn)
        UpdateWindow(hwnd);
    return drawn;
}

size_t Win32PlatformFrame::render()
{
    if (!hwnd || !ensureBacking())
        return 0;
    if (!drawAll && !frame->platformHasInvalidRects())
        return 0;
    // GDI may still be reading the image for an earlier copy.
    GdiFlush();
    std::vector<PixelRect> dirty;
    const size_t drawn = renderFrame(*frame, backing, width, height, drawAll, &dirty);
    drawAll = false;
    for (const PixelRect& rect : dirty)
    {
        const RECT area{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        InvalidateRect(hwnd, &area, FALSE);
    }
    ++frames;
    return drawn;
}

void Win32PlatformFrame::paint()
{
    // Whatever waits is drawn first, so that the copy shows the frame as it is now.
    render();
    PAINTSTRUCT paint{};
    HDC target = BeginPaint(hwnd, &paint);
    if (target && memory)
    {
        // The update region clips the copy: only the rectangles asked for reach the window.
        const RECT& area = paint.rcPaint;
        BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
               area.top, SRCCOPY);
    }
    EndPaint(hwnd, &paint);
}

CPoint Win32PlatformFrame::toPoints(int32_t x, int32_t y) const
{
    const double scale = frame->platformGetScaleFactor();
    return CPoint(x / scale, y / scale);
}

void Win32PlatformFrame::buttonDown(int32_t button, bool doubleClick, WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<Life> keep = life;
    heldButtons |= button;
    int32_t state = heldButtons | currentModifiers(wParam);
    if (doubleClick)
        state |= kDoubleClick;
    // The release belongs to this window wherever the pointer goes meanwhile.
    if (!captured)
    {
        SetCapture(hwnd);
        captured = true;
    }
    // The wheel goes to the window with the focus.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    CPoint where = toPoints(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    frame->platformOnMouseDown(where, CButtonState(state));
    if (keep->alive)
        handOverToDrag();
}

void Win32PlatformFrame::buttonUp(int32_t button, WPARAM wParam, LPARAM lParam)
{
    if (!(heldButtons & button))
        return;
    const std::shared_ptr<Life> keep = life;
    heldButtons &= ~button;
    CPoint where = toPoints(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    frame->platformOnMouseUp(where, CButtonState(button | currentModifiers(wParam)));
    if (keep->alive && heldButtons == 0)
        releaseCapture();
}

void Win32PlatformFrame::mouseMoved(WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<Life> keep = life;
    CPoint where = toPoints(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    frame->platformOnMouseMoved(where, CButtonState(heldButtons | currentModifiers(wParam)));
    if (keep->alive)
        handOverToDrag();
}

void Win32PlatformFrame::captureLost()
{
    // Our own release, or the drag loop taking the pointer over, is no loss.
    if (releasingCapture || dragging)
        return;
    captured = false;
    if (heldButtons == 0)
        return;
    // Another window took the pointer while a button was held: the press is over for us.
    heldButtons = 0;
    frame->platformOnMouseCancel();
}

void Win32PlatformFrame::releaseCapture()
{
    if (!captured)
        return;
    captured = false;
    releasingCapture = true;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    releasingCapture = false;
}

void Win32PlatformFrame::handOverToDrag()
{
    if (!dragEnded)
        return;
    // The drag loop had the pointer and took the release: the view that started the drag
    // hears no more of this press.
    dragEnded = false;
    heldButtons = 0;
    releaseCapture();
    frame->platformOnMouseCancel();
}

bool Win32PlatformFrame::doDrag(const DragDescription& description,
                                const SharedPointer<IDragCallback>& callback)
{
    // A drag follows a held button (from its press or a move): the release is its drop.
    if (!hwnd || dragging || !description.data || heldButtons == 0 || !oleInitialized)
        return false;
    OleDataObject* data = OleDataObject::create(*description.data);
    if (!data)
        return false;
    OleDropSource* source = OleDropSource::create(keyFlagOf(heldButtons));
    const std::shared_ptr<Life> keep = life;
    dragging = true;
    DWORD effect = DROPEFFECT_NONE;
    // The system's modal loop, until the drop or the cancel; the window's timer keeps running.
    const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    source->Release();
    data->Release();
    // Some systems (wine) answer a drop that no target took with no effect: only a copy counts.
    const DragOperation outcome =
        result == DRAGDROP_S_DROP && (effect & DROPEFFECT_COPY) ? DragOperation::Copy : DragOperation::None;
    const bool ran = result == DRAGDROP_S_DROP || result == DRAGDROP_S_CANCEL;
    if (keep->alive)
    {
        dragging = false;
        dragEnded = ran;
    }
    else if (keep->oleToRelease)
    {
        OleUninitialize();
        keep->oleToRelease = false;
    }
    if (ran && callback)
        callback->dragEnded(outcome);
    return ran;
}

void Win32PlatformFrame::sizeChanged()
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

void Win32PlatformFrame::setPixelSize(int32_t newWidth, int32_t newHeight)
{
    explicitSize = true;
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    applySize();
}

void Win32PlatformFrame::applySize()
{
    drawAll = true;
    if (!hwnd)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, std::max(width, 1), std::max(height, 1),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool Win32PlatformFrame::ensureBacking()
{
    const int32_t w = std::max(width, 1);
    const int32_t h = std::max(height, 1);
    if (backing && cairo_image_surface_get_width(backing) == w
        && cairo_image_surface_get_height(backing) == h)
        return true;
    freeBacking();
    drawAll = true;
    // Top-down 32-bit pixels, which are cairo's own layout on this machine (blue lowest):
    // cairo draws into the section and GDI copies from it, with nothing converted between.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory = dib ? CreateCompatibleDC(nullptr) : nullptr;
    if (!dib || !memory || !bits)
    {
        freeBacking();
        return false;
    }
    previousBitmap = SelectObject(memory, dib);
    backing = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_ARGB32, w,
                                                  h, w * 4);
    if (cairo_surface_status(backing) != CAIRO_STATUS_SUCCESS)
    {
        freeBacking();
        return false;
    }
    return true;
}

void Win32PlatformFrame::freeBacking()
{
    if (backing)
        cairo_surface_destroy(backing);
    backing = nullptr;
    if (memory)
    {
        if (previousBitmap)
            SelectObject(memory, previousBitmap);
        DeleteDC(memory);
    }
    memory = nullptr;
    previousBitmap = nullptr;
    if (dib)
        DeleteObject(dib);
    dib = nullptr;
}

}  // namespace Ui
