#include "ui/x11/x11buttonstate.h"

#include "ui/base/cbuttonstate.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace Ui {
namespace {

TEST(X11ButtonState, ButtonsWheelAndModifiers)
{
    const std::pair<uint8_t, int32_t> buttons[] = {{1, kLButton}, {2, kMButton}, {3, kRButton}, {4, 0},
                                                   {5, 0},        {6, 0},        {7, 0},        {8, kButton4},
                                                   {9, kButton5}, {10, 0}};
    for (const auto& [detail, bit] : buttons)
        EXPECT_EQ(buttonFromX11(detail), bit) << int(detail);
    EXPECT_EQ(wheelDistanceFromX11(4), 1.f);
    EXPECT_EQ(wheelDistanceFromX11(5), -1.f);
    EXPECT_EQ(wheelDistanceFromX11(1), 0.f);

    const std::pair<uint16_t, int32_t> modifiers[] = {
        {XCB_MOD_MASK_SHIFT, kShift},
        {XCB_MOD_MASK_CONTROL, kControl},
        {XCB_MOD_MASK_1, kAlt},
        {XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, kShift | kControl | kAlt},
        {XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_4 | XCB_BUTTON_MASK_1, 0},
    };
    for (const auto& [state, bits] : modifiers)
        EXPECT_EQ(modifiersFromX11(state), bits) << state;
}

TEST(X11ButtonState, DoubleClickWithinIntervalAndDistance)
{
    struct Press
    {
        int32_t button;
        uint32_t time;
        int32_t x, y;
        bool isDouble;
    };
    const std::vector<std::vector<Press>> sequences = {
        {{kLButton, 1000, 10, 10, false}, {kLButton, 1400, 14, 6, true}},
        {{kLButton, 1000, 10, 10, false}, {kLButton, 1401, 10, 10, false}},
        {{kLButton, 1000, 10, 10, false}, {kLButton, 1100, 15, 10, false}},
        {{kLButton, 1000, 10, 10, false}, {kRButton, 1100, 10, 10, false}},
        {{kLButton, 1000, 10, 10, false}, {kLButton, 1100, 10, 10, true}, {kLButton, 1200, 10, 10, false}},
        {{kLButton, 0xffffff00u, 10, 10, false}, {kLButton, 0x40, 10, 10, true}},
    };
    for (const auto& sequence : sequences)
    {
        DoubleClickDetector detector;
        for (const Press& p : sequence)
            EXPECT_EQ(detector.press(p.button, p.time, p.x, p.y), p.isDouble) << p.time;
    }
}

}  // namespace
}  // namespace Ui
