// A module of its own for the module path test: what the platform functions say when their
// code sits in a DLL, as the plug-in's does.
#include "platform/module_path.h"

#include <algorithm>
#include <cstring>
#include <string>

// The UTF-8 path of this module, cut to fit; its full length in bytes.
extern "C" __declspec(dllexport) int probeModulePath(char* buffer, int size)
{
    const std::string path = Dravlin::Platform::modulePath();
    if (size > 0)
    {
        const size_t copied = std::min(path.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, path.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(path.size());
}

extern "C" __declspec(dllexport) void probeKeepLoaded()
{
    Dravlin::Platform::keepModuleLoaded();
}
