#include "tools/test-host/win32_editor_window.h"

namespace Dravlin::TestHost {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
constexpr wchar_t kClassName[] = L"TonquilTestHostWindow";

LRESULT CALLBACK topLevelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        // Closing the window ends the host, as it does on X11.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass()
{
    static const bool registered = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = topLevelProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        description.lpszClassName = kClassName;
        return RegisterClassExW(&description) != 0;
    }();
    return registered;
}

}  // namespace

Win32EditorWindow::~Win32EditorWindow()
{
    close();
    if (topLevel)
        DestroyWindow(topLevel);
}

HWND Win32EditorWindow::editorWindow() const
{
    return isOpen() && topLevel ? GetWindow(topLevel, GW_CHILD) : nullptr;
}

bool Win32EditorWindow::makeRoom(int width, int height)
{
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    if (!topLevel)
    {
        if (!registerClass())
            return false;
        topLevel = CreateWindowExW(0, kClassName, L"Tonquil test host", kStyle, 0, 0, outerWidth, outerHeight,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        return topLevel != nullptr;
    }
    return SetWindowPos(topLevel, nullptr, 0, 0, outerWidth, outerHeight,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)
           != 0;
}

}  // namespace Dravlin::TestHost
