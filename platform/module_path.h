#pragma once

#include <string>

namespace Dravlin::Platform {

// The file of the loaded module that holds this code (the plug-in's shared object, or the
// program when linked in), as an absolute UTF-8 path; empty when the system does not say.
std::string modulePath();

// Keeps the module holding this code mapped until the process ends, whatever the host
// unloads: for threads of ours that are still running when the host lets go of the module.
void keepModuleLoaded();

// The bundle's resources folder for a module file inside it:
// <bundle>/Contents/<architecture>/<module> gives <bundle>/Contents/Resources.
std::string bundleResourcesFolder(const std::string& moduleFile);

}  // namespace Dravlin::Platform
