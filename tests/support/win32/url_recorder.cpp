// Stands in for the web browser in the Windows window tests: the test registers it as what
// opens https addresses, "url_recorder.exe" "<log file>" "%1", and it appends the address it
// is given to the log, a line each (UTF-8). No window and no console: the shell starts it as it
// starts a browser.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3)
        return 1;
    std::FILE* log = _wfopen(arguments[1], L"ab");
    if (!log)
        return 1;
    const int length = WideCharToMultiByte(CP_UTF8, 0, arguments[2], -1, nullptr, 0, nullptr, nullptr);
    std::string address(length > 0 ? static_cast<size_t>(length) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, arguments[2], -1, address.data(), length, nullptr, nullptr);
    address.back() = '\n';
    const bool written = std::fputs(address.c_str(), log) >= 0;
    LocalFree(arguments);
    return std::fclose(log) == 0 && written ? 0 : 1;
}
