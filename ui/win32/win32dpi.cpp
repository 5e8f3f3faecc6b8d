/*
 * Derives a window's scale from its own DPI, then from the screen's, and settles on 1 when neither
 * can be had.
 */
#include "ui/win32/win32dpi.h"

namespace Ui {

namespace {

// A double, so that dividing an integer DPI keeps the fraction: 144 gives 1.5, not 1.
constexpr double kPointsDpi = 96;

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

GetDpiForWindowFunction getDpiForWindow()
{
    // Looked up on the first call only; a null result is kept as well.
    static const GetDpiForWindowFunction function = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<GetDpiForWindowFunction>(
                   reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetDpiForWindow")))
                      : nullptr;
    }();
    return function;
}

}  // namespace

double windowScaleFactor(HWND window)
{
    if (const GetDpiForWindowFunction function = getDpiForWindow(); function && window)
    {
        // GetDpiForWindow answers 0 for an invalid window, which then falls through to the
        // screen's DPI.
        if (const UINT dpi = function(window); dpi > 0)
            return dpi / kPointsDpi;
    }
    int dpi = 0;
    if (HDC screen = GetDC(nullptr))
    {
        dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi / kPointsDpi : 1;
}

}  // namespace Ui
