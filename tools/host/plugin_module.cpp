/*
 * Loads a module, runs its entry and looks up its factory; a failed step leaves factory()
 * answering null.
 */
#include "tools/host/plugin_module.h"

#include "tools/host/module_library.h"

namespace Dravlin::Testing {

namespace {
using GetFactoryFunc = Steinberg::IPluginFactory* (*)();
}  // namespace

PluginModule::PluginModule(const std::string& path)
{
    handle = loadModule(path, failure);
    if (!handle)
        return;
    if (!enterModule(handle))
    {
        failure = "the module's entry failed";
        return;
    }
    entered = true;
}

PluginModule::~PluginModule()
{
    // Only a module whose entry succeeded gets its exit call, and that must come before unloading
    // removes the code.
    if (entered)
        exitModule(handle);
    if (handle)
        unloadModule(handle);
}

Steinberg::IPluginFactory* PluginModule::factory() const
{
    if (!entered)
        return nullptr;
    const auto getFactory = moduleFunction<GetFactoryFunc>(handle, "GetPluginFactory");
    return getFactory ? getFactory() : nullptr;
}

}  // namespace Dravlin::Testing
