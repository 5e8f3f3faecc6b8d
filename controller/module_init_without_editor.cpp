// What the module does when the host first enters it and when it last leaves it, built
// without an editor: no resources to find and no worker threads of the editor's to end.

#include "sdk/module_entry.h"

bool InitModule()
{
    return true;
}

bool DeinitModule()
{
    return true;
}
