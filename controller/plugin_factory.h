#pragma once

#include "pluginterfaces/base/ipluginbase.h"

namespace Dravlin {

// The two classes the module offers, in factory order: the processor, then the controller.
// Built once per process.
const Steinberg::PClassInfo2& processorClassInfo();
const Steinberg::PClassInfo2& controllerClassInfo();
Steinberg::PFactoryInfo factoryInfo();

}  // namespace Dravlin

// The module's export: the factory, one reference for the caller.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
