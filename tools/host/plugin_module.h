#pragma once

// The built plug-in loaded as a host loads it (module_library.h), entered, and
// its factory asked for, undone in reverse by the destructor.

#include "pluginterfaces/base/ipluginbase.h"

#include <string>

namespace Dravlin::Testing {

class PluginModule
{
public:
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Empty when loading and entering worked; otherwise what failed.
    const std::string& error() const { return failure; }
    // A new reference to the module's factory, or null.
    Steinberg::IPluginFactory* factory() const;
    // One of the module's classes as the interface asked for, or null.
    template <typename Interface>
    Interface* create(const Steinberg::TUID classId) const
    {
        Steinberg::IPluginFactory* f = factory();
        if (!f)
            return nullptr;
        void* object = nullptr;
        if (f->createInstance(classId, Interface::iid, &object) != Steinberg::kResultOk)
            object = nullptr;
        f->release();
        return static_cast<Interface*>(object);
    }

private:
    void* handle = nullptr;
    bool entered = false;
    std::string failure;
};

}  // namespace Dravlin::Testing
