#pragma once

#include <cstdint>

namespace Ui {

// The toolkit's modifier bits (CButtonState) for an X event's state field: Shift, Control
// and Alt (Mod1). The buttons held are tracked by the window itself, since the state field
// has no bits for the back and forward buttons.
int32_t modifiersFromX11(uint16_t state);
// The toolkit's bit for a pressed or released X button: 1 left, 2 middle, 3 right, 8 and 9
// (back and forward) the fourth and fifth; 0 for the wheel buttons 4 to 7 and any other.
int32_t buttonFromX11(uint8_t detail);
// The wheel distance of an X button press: +1 for button 4 (up), -1 for 5 (down), else 0.
float wheelDistanceFromX11(uint8_t detail);

// Tells a double click by the interval and distance between two presses of one button.
class DoubleClickDetector
{
public:
    static constexpr uint32_t kIntervalMilliseconds = 400;
    static constexpr int32_t kDistancePixels = 4;

    // A press at server time (milliseconds) and pixel position: whether it completes a
    // double click. A third quick press starts a new click.
    bool press(int32_t button, uint32_t time, int32_t x, int32_t y);

private:
    int32_t lastButton = 0;
    uint32_t lastTime = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    bool armed = false;
};

}  // namespace Ui
