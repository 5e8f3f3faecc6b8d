#pragma once

// The module entry hosts call around GetPluginFactory: ModuleEntry/ModuleExit on Linux,
// InitDll/ExitDll on Windows. Calls nest; the first entry runs InitModule and the matching
// last exit runs DeinitModule, both supplied by the plug-in.

bool InitModule();
bool DeinitModule();

namespace Steinberg {
// The module's handle (on Linux as the host passed it to ModuleEntry, on Windows the
// module's instance); null outside an entry.
void* moduleHandle();
}  // namespace Steinberg
