// A program for the address-opening test to open: it leaves "<its own path>.opened" behind
// and ends. No window and no console: it is started as the desktop starts programs.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return 1;
    path.resize(length);
    std::FILE* marker = _wfopen((path + L".opened").c_str(), L"wb");
    if (marker == nullptr)
        return 1;
    const bool written = std::fputs("opened\n", marker) >= 0;
    return std::fclose(marker) == 0 && written ? 0 : 1;
}
