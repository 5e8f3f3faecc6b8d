#pragma once

// The system's own way of loading a plug-in module and entering it, as hosts do: dlopen and
// ModuleEntry on Linux, LoadLibraryW and InitDll on Windows.

#include <string>

namespace Dravlin::Testing {

#if defined(_WIN32)
constexpr const char* kModuleFileName = "Tonquil.vst3";
constexpr const char* kArchitectureFolder = "x86_64-win";
#else
constexpr const char* kModuleFileName = "Tonquil.so";
constexpr const char* kArchitectureFolder = "x86_64-linux";
#endif

// An HMODULE on Windows, a dlopen handle on Linux.
using ModuleHandle = void*;

// The module at the UTF-8 path, loaded; null with the system's reason in error.
ModuleHandle loadModule(const std::string& utf8Path, std::string& error);
bool unloadModule(ModuleHandle module);
// An exported function, or null.
void* moduleSymbol(ModuleHandle module, const char* name);
// The module's entry (ModuleEntry or InitDll) and exit (ModuleExit or ExitDll); false when
// the module lacks it or it answers false.
bool enterModule(ModuleHandle module);
bool exitModule(ModuleHandle module);

// An exported function as its type.
template <typename Function>
Function moduleFunction(ModuleHandle module, const char* name)
{
    // Through void (*)(): the one function type that converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(moduleSymbol(module, name)));
}

}  // namespace Dravlin::Testing
