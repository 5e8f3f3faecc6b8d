#include "sdk/module_entry.h"

#include "pluginterfaces/base/fplatform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <atomic>

namespace {

std::atomic<int> entryCount{0};
void* handle = nullptr;

bool enter(void* sharedLibraryHandle)
{
    if (entryCount.fetch_add(1) > 0)
        return true;
    handle = sharedLibraryHandle;
    if (InitModule())
        return true;
    // A failed first entry leaves the module as if it had never been entered.
    handle = nullptr;
    entryCount.fetch_sub(1);
    return false;
}

bool leave()
{
    int count = entryCount.load();
    do
    {
        if (count <= 0)
            return false;  // an exit without an entry
    } while (!entryCount.compare_exchange_weak(count, count - 1));
    if (count > 1)
        return true;
    const bool done = DeinitModule();
    handle = nullptr;
    return done;
}

}  // namespace

namespace Steinberg {
void* moduleHandle()
{
    return handle;
}
}  // namespace Steinberg

#if defined(_WIN32)
namespace {
HINSTANCE moduleInstance = nullptr;
}  // namespace

// The process-attach handler: InitDll takes no handle, so the module keeps the one that
// Windows hands it here.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        moduleInstance = instance;
    return TRUE;
}

extern "C" {
SMTG_EXPORT_SYMBOL bool InitDll()
{
    return enter(moduleInstance);
}
SMTG_EXPORT_SYMBOL bool ExitDll()
{
    return leave();
}
}
#else
extern "C" {
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    return enter(sharedLibraryHandle);
}
SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return leave();
}
}
#endif
