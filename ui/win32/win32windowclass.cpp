#include "ui/win32/win32windowclass.h"

#include <cstdint>
#include <cwchar>

namespace Ui {

namespace {

int users = 0;

}  // namespace

HINSTANCE Win32WindowClass::moduleInstance()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Win32WindowClass::moduleInstance), &module);
    return module;
}

const std::wstring& Win32WindowClass::name()
{
    static const std::wstring text = [] {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"UiFrameWindow%016llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(moduleInstance())));
        return std::wstring(buffer);
    }();
    return text;
}

bool Win32WindowClass::acquire(WNDPROC procedure)
{
    if (users == 0)
    {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        // Double clicks come from the system, by its own time and distance.
        description.style = CS_DBLCLKS;
        description.lpfnWndProc = procedure;
        description.hInstance = moduleInstance();
        description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // No background brush: every pixel comes from the frame's image.
        description.lpszClassName = name().c_str();
        if (!RegisterClassExW(&description))
        {
            // Left registered by an earlier run that could not unregister it (a window of it
            // outlived its frame): taken over as it is.
            if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
                return false;
        }
    }
    ++users;
    return true;
}

void Win32WindowClass::release()
{
    if (users <= 0)
        return;
    if (--users == 0)
        UnregisterClassW(name().c_str(), moduleInstance());
}

bool Win32WindowClass::isRegistered()
{
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    return GetClassInfoExW(moduleInstance(), name().c_str(), &description) != 0;
}

void Win32WindowClass::releaseAtExit()
{
    // Fails while a window of the class exists: the host still holds an editor, whose window
    // keeps the class until it closes.
    if (UnregisterClassW(name().c_str(), moduleInstance()))
        users = 0;
}

}  // namespace Ui
