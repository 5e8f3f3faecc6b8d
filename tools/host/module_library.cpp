/*
 * Loads a plug-in module with the system's loader and calls its entry and exit functions, with one
 * set of definitions for Windows and one for other systems. Callers go through loadModule,
 * enterModule, exitModule and unloadModule in that order; symbols must not be used after
 * unloading.
 */
#include "tools/host/module_library.h"

#if defined(_WIN32)
#include <windows.h>

#include <filesystem>
#else
#include <dlfcn.h>
#endif

namespace Dravlin::Testing {

#if defined(_WIN32)
ModuleHandle loadModule(const std::string& utf8Path, std::string& error)
{
    // The wide call takes UTF-16, so the path does not depend on the system's code page.
    HMODULE module = ::LoadLibraryW(std::filesystem::u8path(utf8Path).wstring().c_str());
    if (!module)
        error = "LoadLibraryW failed with error " + std::to_string(::GetLastError());
    return reinterpret_cast<ModuleHandle>(module);
}

bool unloadModule(ModuleHandle module)
{
    return ::FreeLibrary(static_cast<HMODULE>(module)) != 0;
}

void* moduleSymbol(ModuleHandle module, const char* name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

bool enterModule(ModuleHandle module)
{
    const auto entry = moduleFunction<bool (*)()>(module, "InitDll");
    return entry && entry();
}

bool exitModule(ModuleHandle module)
{
    const auto exit = moduleFunction<bool (*)()>(module, "ExitDll");
    return exit && exit();
}
#else
ModuleHandle loadModule(const std::string& utf8Path, std::string& error)
{
    // RTLD_NOW makes an unresolved symbol fail here with a reason instead of at its first call;
    // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
    void* module = ::dlopen(utf8Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
    {
        // Reading dlerror clears it, so the message is fetched once.
        const char* message = ::dlerror();
        error = message ? message : "dlopen failed";
    }
    return module;
}

bool unloadModule(ModuleHandle module)
{
    // dlclose reports success as 0, the reverse of FreeLibrary.
    return ::dlclose(module) == 0;
}

void* moduleSymbol(ModuleHandle module, const char* name)
{
    return ::dlsym(module, name);
}

bool enterModule(ModuleHandle module)
{
    const auto entry = moduleFunction<bool (*)(void*)>(module, "ModuleEntry");
    return entry && entry(module);
}

bool exitModule(ModuleHandle module)
{
    const auto exit = moduleFunction<bool (*)()>(module, "ModuleExit");
    return exit && exit();
}
#endif

}  // namespace Dravlin::Testing
