#include "platform/module_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#endif

#include <vector>

namespace Dravlin::Platform {

namespace {
// Its address identifies the module that holds it.
void moduleAnchor() {}
}  // namespace

#if defined(_WIN32)
std::string modulePath()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&moduleAnchor), &module))
        return {};
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string path(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(length), path.data(), size, nullptr,
                        nullptr);
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    return path;
}
#else
std::string modulePath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&moduleAnchor), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return {};
    return resolved;
}
#endif

#if defined(_WIN32)
void keepModuleLoaded()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&moduleAnchor), &module);
}
#else
void keepModuleLoaded()
{
    const std::string path = modulePath();
    if (!path.empty())
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

std::string bundleResourcesFolder(const std::string& moduleFile)
{
    const size_t file = moduleFile.rfind('/');
    if (file == std::string::npos || file == 0)
        return {};
    const size_t architecture = moduleFile.rfind('/', file - 1);
    if (architecture == std::string::npos)
        return {};
    return moduleFile.substr(0, architecture) + "/Resources";
}

}  // namespace Dravlin::Platform
