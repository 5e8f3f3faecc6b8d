/*
 * Feeds message numbers and wParam values straight to the functions that translate Win32 mouse
 * input into the toolkit's buttons, modifiers and wheel distances. No window is opened and no
 * message is sent, so each expectation depends only on the arguments written beside it.
 */
#include "ui/base/cbuttonstate.h"
#include "ui/win32/win32buttonstate.h"

#include <gtest/gtest.h>

namespace Ui::Testing {
namespace {

TEST(Win32ButtonState, ButtonMessagesNameTheirButtonAndWhatItDid)
{
    // The X buttons share one message and are told apart by the high word of wParam, where 3 names
    // no button. A move with MK_LBUTTON set is no action either: the message decides, not the
    // buttons held.
    struct Case
    {
        UINT message;
        WPARAM wParam;
        Win32MouseAction action;
        int32_t button;
    } cases[] = {
        {WM_LBUTTONDOWN, 0, Win32MouseAction::Down, kLButton},
        {WM_MBUTTONDOWN, 0, Win32MouseAction::Down, kMButton},
        {WM_RBUTTONDOWN, 0, Win32MouseAction::Down, kRButton},
        {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), Win32MouseAction::Down, kButton4},
        {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), Win32MouseAction::Down, kButton5},
        {WM_LBUTTONDBLCLK, 0, Win32MouseAction::DoubleClick, kLButton},
        {WM_RBUTTONDBLCLK, 0, Win32MouseAction::DoubleClick, kRButton},
        {WM_XBUTTONDBLCLK, MAKEWPARAM(0, XBUTTON1), Win32MouseAction::DoubleClick, kButton4},
        {WM_LBUTTONUP, 0, Win32MouseAction::Up, kLButton},
        {WM_MBUTTONUP, 0, Win32MouseAction::Up, kMButton},
        {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), Win32MouseAction::Up, kButton5},
        {WM_XBUTTONDOWN, MAKEWPARAM(0, 3), Win32MouseAction::None, 0},
        {WM_MOUSEMOVE, MK_LBUTTON, Win32MouseAction::None, 0},
        {WM_MOUSEWHEEL, 0, Win32MouseAction::None, 0},
    };
    for (const Case& c : cases)
    {
        const Win32MouseButton got = mouseButtonOf(c.message, c.wParam);
        EXPECT_EQ(got.action, c.action) << std::hex << c.message;
        EXPECT_EQ(got.button, c.button) << std::hex << c.message;
    }
}

TEST(Win32ButtonState, ModifiersAndWheel)
{
    EXPECT_EQ(modifiersFromWin32(0, false), 0);
    EXPECT_EQ(modifiersFromWin32(MK_SHIFT | MK_LBUTTON, false), kShift);
    // The mouse message's key flags have no bit for Alt, so it comes as a separate argument.
    EXPECT_EQ(modifiersFromWin32(MK_CONTROL, true), kControl | kAlt);
    EXPECT_EQ(modifiersFromWin32(MK_SHIFT | MK_CONTROL, false), kShift | kControl);
    EXPECT_EQ(wheelDistanceFromWin32(MAKEWPARAM(0, WHEEL_DELTA)), 1.f);
    // The high word is signed: -240 travels as 65296 and must be read back as negative to give -2,
    // with the Shift bit in the low word left out.
    EXPECT_EQ(wheelDistanceFromWin32(MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-2 * WHEEL_DELTA))), -2.f);
    EXPECT_EQ(wheelDistanceFromWin32(MAKEWPARAM(0, WHEEL_DELTA / 2)), 0.5f) << "fine wheels give parts";
}

}  // namespace
}  // namespace Ui::Testing
