#pragma once

#include <windows.h>

#include <cstdint>

namespace Ui {

// The toolkit's bits (CButtonState) for the mouse messages of a window.

// Shift and Control from a mouse message's key flags (MK_SHIFT, MK_CONTROL); Alt, which they
// lack, as the caller read it from the keyboard state.
int32_t modifiersFromWin32(WPARAM keyFlags, bool altHeld);
// Shift, Control and Alt as the keyboard state of the calling thread has them now.
int32_t currentModifiers(WPARAM keyFlags);

enum class Win32MouseAction
{
    None,
    Down,
    DoubleClick,  // the system's second press within its double-click time and distance
    Up,
};

struct Win32MouseButton
{
    Win32MouseAction action = Win32MouseAction::None;
    int32_t button = 0;  // kLButton, kMButton, kRButton, kButton4 or kButton5
};

// What a button message says: which button went down, down again as a double click, or up.
Win32MouseButton mouseButtonOf(UINT message, WPARAM wParam);

// The wheel distance of WM_MOUSEWHEEL: +1 a notch away from the user (up), as on X11.
float wheelDistanceFromWin32(WPARAM wParam);

}  // namespace Ui
