// What the module does when the host first enters it and when it last leaves it: the editor
// finds its description and pictures in the bundle beside the module, and the editor's
// worker threads end with the module.

#include "platform/module_path.h"
#include "sdk/module_entry.h"
#include "ui/drawing/fontsystem.h"
#include "ui/tasks/tasks.h"
#include "ui/uidesc/resourcefolder.h"

bool InitModule()
{
    Ui::FontSystem::keepLibrariesLoaded();
    Ui::setResourceFolder(Dravlin::Platform::bundleResourcesFolder(Dravlin::Platform::modulePath()));
    return true;
}

bool DeinitModule()
{
    Ui::Tasks::stopBackgroundQueue();
    Ui::setResourceFolder({});
    return true;
}
