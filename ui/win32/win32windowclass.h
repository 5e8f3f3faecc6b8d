#pragma once

#include <windows.h>

#include <string>

namespace Ui {

// The window class of the toolkit's windows in this module. Its name holds the module's
// address, so that two modules with this toolkit in one process (two plug-ins, or two copies
// of one) never meet on one class. Registered by the first window that opens and unregistered
// when the last one has closed, so that nothing of it outlives the editors that used it. UI
// thread only.
class Win32WindowClass
{
public:
    // The module this code lies in, whose instance the class and its windows belong to.
    static HINSTANCE moduleInstance();
    static const std::wstring& name();

    // Registers the class on first use; false when the system refuses.
    static bool acquire(WNDPROC procedure);
    static void release();
    // Whether the class is registered right now (asked of the system).
    static bool isRegistered();
    // At module exit: unregisters the class if no window of it is left.
    static void releaseAtExit();
};

}  // namespace Ui
