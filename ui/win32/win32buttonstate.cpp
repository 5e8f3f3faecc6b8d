/*
 * Translates the parameters of Win32 mouse messages into the toolkit's button and modifier bits
 * and into wheel notches, keeping no state between calls.
 */
#include "ui/win32/win32buttonstate.h"

#include "ui/base/cbuttonstate.h"

#include <windowsx.h>

namespace Ui {

int32_t modifiersFromWin32(WPARAM keyFlags, bool altHeld)
{
    int32_t buttons = 0;
    if (keyFlags & MK_SHIFT)
        buttons |= kShift;
    if (keyFlags & MK_CONTROL)
        buttons |= kControl;
    if (altHeld)
        buttons |= kAlt;
    return buttons;
}

int32_t currentModifiers(WPARAM keyFlags)
{
    // GetKeyState sets the high bit of its signed result while the key is down, so negative means
    // held.
    return modifiersFromWin32(keyFlags, GetKeyState(VK_MENU) < 0);
}

Win32MouseButton mouseButtonOf(UINT message, WPARAM wParam)
{
    // The high word names a button only in the WM_XBUTTON messages; the other cases ignore extra.
    // When it names neither button, 0 turns those cases into action None.
    const int32_t extra = GET_XBUTTON_WPARAM(wParam) == XBUTTON1   ? kButton4
                          : GET_XBUTTON_WPARAM(wParam) == XBUTTON2 ? kButton5
                                                                   : 0;
    switch (message)
    {
        case WM_LBUTTONDOWN: return {Win32MouseAction::Down, kLButton};
        case WM_MBUTTONDOWN: return {Win32MouseAction::Down, kMButton};
        case WM_RBUTTONDOWN: return {Win32MouseAction::Down, kRButton};
        case WM_XBUTTONDOWN: return {extra ? Win32MouseAction::Down : Win32MouseAction::None, extra};
        case WM_LBUTTONDBLCLK: return {Win32MouseAction::DoubleClick, kLButton};
        case WM_MBUTTONDBLCLK: return {Win32MouseAction::DoubleClick, kMButton};
        case WM_RBUTTONDBLCLK: return {Win32MouseAction::DoubleClick, kRButton};
        case WM_XBUTTONDBLCLK: return {extra ? Win32MouseAction::DoubleClick : Win32MouseAction::None, extra};
        case WM_LBUTTONUP: return {Win32MouseAction::Up, kLButton};
        case WM_MBUTTONUP: return {Win32MouseAction::Up, kMButton};
        case WM_RBUTTONUP: return {Win32MouseAction::Up, kRButton};
        case WM_XBUTTONUP: return {extra ? Win32MouseAction::Up : Win32MouseAction::None, extra};
        // Any other message gives None and button 0, so a caller can pass every message through
        // here first and handle the rest itself.
        default: return {};
    }
}

float wheelDistanceFromWin32(WPARAM wParam)
{
    // The delta is signed and WHEEL_DELTA is 120: -120 gives -1, and 30 from a finer wheel gives
    // 0.25, which integer division would lose.
    return static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
}

}  // namespace Ui
