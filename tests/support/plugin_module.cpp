#include "tests/support/plugin_module.h"

#include <dlfcn.h>

namespace Dravlin::Testing {

namespace {
using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryFunc = Steinberg::IPluginFactory* (*)();
}  // namespace

PluginModule::PluginModule(const std::string& path)
{
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* message = ::dlerror();
        failure = message ? message : "dlopen failed";
        return;
    }
    auto entry = reinterpret_cast<ModuleEntryFunc>(::dlsym(handle, "ModuleEntry"));
    if (!entry || !entry(handle))
    {
        failure = "ModuleEntry failed";
        return;
    }
    entered = true;
}

PluginModule::~PluginModule()
{
    if (entered)
    {
        if (auto exitModule = reinterpret_cast<ModuleExitFunc>(::dlsym(handle, "ModuleExit")))
            exitModule();
    }
    if (handle)
        ::dlclose(handle);
}

Steinberg::IPluginFactory* PluginModule::factory() const
{
    if (!entered)
        return nullptr;
    auto getFactory = reinterpret_cast<GetFactoryFunc>(::dlsym(handle, "GetPluginFactory"));
    return getFactory ? getFactory() : nullptr;
}

}  // namespace Dravlin::Testing
