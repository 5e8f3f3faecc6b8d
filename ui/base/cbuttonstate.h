#pragma once

#include <cstdint>

namespace Ui {

// Mouse buttons, modifier keys and the double-click flag of one mouse event, as bits.
enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

constexpr int32_t kMouseButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
constexpr int32_t kModifierMask = kShift | kControl | kAlt;

class CButtonState
{
public:
    constexpr CButtonState(int32_t state = 0)
    : state(state)
    {
    }

    // Only the five mouse buttons.
    constexpr int32_t getButtonState() const { return state & kMouseButtonMask; }
    constexpr int32_t getModifierState() const { return state & kModifierMask; }
    constexpr bool isLeftButton() const { return (state & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    constexpr int32_t operator()() const { return state; }
    constexpr int32_t operator&(int32_t mask) const { return state & mask; }
    constexpr bool operator==(const CButtonState& other) const { return state == other.state; }
    constexpr bool operator!=(const CButtonState& other) const { return state != other.state; }

private:
    int32_t state;
};

}  // namespace Ui
