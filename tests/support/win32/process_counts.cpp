#include "tests/support/win32/process_counts.h"

#include <winternl.h>

#include <cstdint>

namespace Dravlin::Testing {

namespace {

// One entry of the GDI handle table that the PEB points to (x64 layout); a free entry has
// no type.
struct GdiHandleEntry
{
    uint64_t object;
    uint16_t processId;
    uint16_t count;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr size_t kGdiHandleCount = 0x10000;
constexpr size_t kGdiTableOffset = 0xf8;  // PEB::GdiSharedHandleTable on x64

const char* processEnvironmentBlock()
{
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return nullptr;
    return reinterpret_cast<const char*>(basic.PebBaseAddress);
}

long long gdiTableCount()
{
    const char* peb = processEnvironmentBlock();
    if (!peb)
        return -1;
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kGdiTableOffset);
    if (!table)
        return -1;
    const auto self = static_cast<uint16_t>(GetCurrentProcessId());
    long long count = 0;
    for (size_t i = 0; i < kGdiHandleCount; ++i)
    {
        // Wine keeps the table per process and leaves the owner field empty.
        if (table[i].type != 0 && (table[i].processId == self || table[i].processId == 0))
            ++count;
    }
    return count;
}

BOOL CALLBACK countChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<long long*>(count);
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
    {
        ++*reinterpret_cast<long long*>(count);
        EnumChildWindows(window, countChild, count);
    }
    return TRUE;
}

}  // namespace

long long gdiObjectCount()
{
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return counted > 0 ? counted : gdiTableCount();
}

long long userObjectCount()
{
    return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
}

long long processWindowCount()
{
    long long count = 0;
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&count));
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        countTopLevel(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool windowClassRegistered(HINSTANCE module, const std::wstring& name)
{
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    return !name.empty() && GetClassInfoExW(module, name.c_str(), &description) != 0;
}

}  // namespace Dravlin::Testing
