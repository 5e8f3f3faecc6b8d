#include "ui/x11/x11buttonstate.h"

#include "ui/base/cbuttonstate.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace Ui {

int32_t modifiersFromX11(uint16_t state)
{
    int32_t buttons = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        buttons |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        buttons |= kControl;
    if (state & XCB_MOD_MASK_1)
        buttons |= kAlt;
    return buttons;
}

int32_t buttonFromX11(uint8_t detail)
{
    switch (detail)
    {
        case 1: return kLButton;
        case 2: return kMButton;
        case 3: return kRButton;
        case 8: return kButton4;
        case 9: return kButton5;
        default: return 0;
    }
}

float wheelDistanceFromX11(uint8_t detail)
{
    return detail == 4 ? 1.f : detail == 5 ? -1.f : 0.f;
}

bool DoubleClickDetector::press(int32_t button, uint32_t time, int32_t x, int32_t y)
{
    // Server time is unsigned and wraps; the difference stays right across the wrap.
    const bool isDouble = armed && button == lastButton && time - lastTime <= kIntervalMilliseconds
                          && std::abs(x - lastX) <= kDistancePixels && std::abs(y - lastY) <= kDistancePixels;
    armed = !isDouble;
    lastButton = button;
    lastTime = time;
    lastX = x;
    lastY = y;
    return isDouble;
}

}  // namespace Ui
