#pragma once

#include <windows.h>

namespace Ui {

// Pixels per point of a window by its DPI (96 is 1): GetDpiForWindow where the system has
// it (Windows 10 1607 on; looked up at run time), else the screen's DPI. The DPI awareness
// that decides the answer is the host's; nothing here changes it.
double windowScaleFactor(HWND window);

}  // namespace Ui
