#pragma once

// A CFrame in a Win32 window: the window a child of a top-level window of the test's own, its
// messages run by the test's loop, input made with SendInput, as the system's own input. Under
// wine the test program runs on an X server that tonquil-with-xvfb starts for it
// (tests/support/x11/with_xvfb.cpp); without one, TONQUIL_NO_DISPLAY says why, and the tests
// end as a missing tool does.

#include "tests/support/missing_tool.h"
#include "tests/support/win32/process_counts.h"
#include "tests/ui/probe_view.h"
#include "ui/views/cframe.h"
#include "ui/win32/win32platformframe.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Ui::Testing {

// Runs the thread's messages for a while, or until done() answers true; answers done().
inline bool runMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done())
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  static_cast<DWORD>(std::min<long long>(left.count(), 10)), QS_ALLINPUT);
    }
}

inline void runMessagesFor(std::chrono::milliseconds duration)
{
    runMessagesUntil([] { return false; }, duration);
}

class Win32FrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* missing = std::getenv("TONQUIL_NO_DISPLAY"))
            TONQUIL_MISSING_TOOL("an X server (Xvfb) for wine: " << missing);
    }
    void TearDown() override
    {
        for (CFrame* frame : frames)
            frame->close();
        frames.clear();
        for (HWND parent : parents)
            DestroyWindow(parent);
        parents.clear();
    }

    // A top-level window whose inside is width × height, at (x, y) on the screen.
    HWND makeParent(int x, int y, int width, int height)
    {
        static const ATOM atom = [] {
            WNDCLASSEXW description{};
            description.cbSize = sizeof description;
            description.lpfnWndProc = DefWindowProcW;
            description.hInstance = GetModuleHandleW(nullptr);
            description.lpszClassName = L"TonquilFrameTestParent";
            return RegisterClassExW(&description);
        }();
        RECT outer{0, 0, width, height};
        AdjustWindowRectEx(&outer, WS_POPUP, FALSE, 0);
        HWND parent =
            CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(atom)), L"",
                            WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, outer.right - outer.left,
                            outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (parent)
            parents.push_back(parent);
        return parent;
    }

    // A frame of the size in points at the zoom, open in a new top-level window at (x, y).
    CFrame* openFrame(const CRect& size, double zoom = 1, int x = 0, int y = 0)
    {
        return openFrameIn(makeParent(x, y, static_cast<int>(size.getWidth() * zoom),
                                      static_cast<int>(size.getHeight() * zoom)),
                           size, zoom);
    }
    // The same in a window that is there already, as a host's is.
    CFrame* openFrameIn(HWND parent, const CRect& size, double zoom = 1)
    {
        auto* frame = new CFrame(size);
        frame->setZoom(zoom);
        if (!parent || !frame->open(parent, PlatformType::HWND))
        {
            frame->forget();
            return nullptr;
        }
        frames.push_back(frame);
        return frame;
    }
    static Win32PlatformFrame& window(CFrame* frame)
    {
        return *static_cast<Win32PlatformFrame*>(frame->getPlatformFrame());
    }

    // Runs the loop until the window has drawn everything that waits and copied it: nothing
    // invalid in the frame, nothing left for the window's WM_PAINT.
    void settle(CFrame* frame)
    {
        const HWND child = window(frame).window();
        EXPECT_TRUE(runMessagesUntil(
            [&] { return !frame->platformHasInvalidRects() && !GetUpdateRect(child, nullptr, FALSE); },
            std::chrono::seconds(5)))
            << "the window did not settle";
    }
    // Whether the view has heard an event of that kind: the system may add moves after it.
    static bool heard(const ProbeView* probe, const std::string& kind)
    {
        for (const ProbeView::Event& event : probe->events)
        {
            if (event.kind == kind)
                return true;
        }
        return false;
    }
    bool waitToHear(const ProbeView* probe, const std::string& kind)
    {
        return runMessagesUntil([&] { return heard(probe, kind); }, std::chrono::seconds(5));
    }
    bool waitForEvents(const ProbeView* probe, size_t n)
    {
        return runMessagesUntil([&] { return probe->events.size() >= n; }, std::chrono::seconds(5));
    }

    // The pixel of the window's inside as the system shows it.
    static CColor pixelAt(CFrame* frame, int x, int y)
    {
        HDC dc = GetDC(window(frame).window());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window(frame).window(), dc);
        return CColor(GetRValue(colour), GetGValue(colour), GetBValue(colour), 255);
    }
    // A point of the window's inside on the screen.
    static POINT onScreen(CFrame* frame, int x, int y)
    {
        POINT at{x, y};
        ClientToScreen(window(frame).window(), &at);
        return at;
    }

    // Input as the devices make it, at screen coordinates.
    static void moveTo(POINT at)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((at.x * 65536.0 + 32768) / GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = static_cast<LONG>((at.y * 65536.0 + 32768) / GetSystemMetrics(SM_CYSCREEN));
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
    }
    static void mouse(DWORD flags, DWORD data = 0)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        input.mi.mouseData = data;
        SendInput(1, &input, sizeof input);
    }
    static void key(WORD virtualKey, bool down)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
    }
    static void click(POINT at, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP,
                      DWORD data = 0)
    {
        moveTo(at);
        mouse(down, data);
        mouse(up, data);
    }

    std::vector<CFrame*> frames;
    std::vector<HWND> parents;
};

}  // namespace Ui::Testing
