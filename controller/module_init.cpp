// What the module does when the host first enters it and when it last leaves it. Nothing
// needs starting yet; the editor's toolkit will start and stop here.

#include "sdk/module_entry.h"

bool InitModule()
{
    return true;
}

bool DeinitModule()
{
    return true;
}
