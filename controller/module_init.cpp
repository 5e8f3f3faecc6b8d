// What the module does when the host first enters it and when it last leaves it: the editor
// finds its description and pictures in the bundle beside the module, and the editor's
// worker threads end with the module, or are left to finish with the module kept loaded. A
// module that carries its own drawing libraries also gives back what they keep.

#include "platform/module_path.h"
#include "platform/open_url.h"
#include "sdk/module_entry.h"
#include "ui/drawing/drawinglibraries.h"
#include "ui/platform/iplatformframe.h"
#include "ui/tasks/tasks.h"
#include "ui/uidesc/resourcefolder.h"

bool InitModule()
{
    Ui::prepareDrawingLibraries();
    Ui::setResourceFolder(Dravlin::Platform::bundleResourcesFolder(Dravlin::Platform::modulePath()));
    return true;
}

bool DeinitModule()
{
    // An update check may still be waiting for the server: it is not waited for, and the
    // module stays mapped for the threads of ours that still run its code.
    if (!Ui::Tasks::stopBackgroundQueueWithoutWaiting() || Dravlin::Platform::openUrlStartedReapers())
        Dravlin::Platform::keepModuleLoaded();
    Ui::releaseDrawingCaches();
    Ui::releasePlatformWindows();
    Ui::setResourceFolder({});
    return true;
}
