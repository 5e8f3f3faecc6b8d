// Opens Tonquil's editor from the built bundle offscreen, as a host would, and writes each
// page to a PNG file. Used to look at what the editor draws and to make the README's pictures.
//
//   tonquil-render --plugin <Tonquil.so> --out <folder> [--zoom 1] [--scale 1]
//                  [--pages events,chord,settings] [--suffix text]

#include "recording/plugin_ids.h"
#include "tests/support/offscreen_editor.h"
#include "tests/support/plugin_module.h"
#include "tests/support/test_host_application.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

struct Options
{
    std::string plugin;
    std::string out = ".";
    double zoom = 1;
    double scale = 1;
    std::vector<std::string> pages = {"events", "chord", "settings"};
    std::string suffix;
};

const std::map<std::string, double> kPageValues = {{"events", 0.0}, {"chord", 0.5}, {"settings", 1.0}};

int usage()
{
    std::fprintf(stderr, "usage: tonquil-render --plugin <Tonquil.so> --out <folder> [--zoom Z] [--scale S]\n"
                         "                      [--pages events,chord,settings] [--suffix text]\n");
    return 2;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--plugin")
            options.plugin = value;
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--zoom")
            options.zoom = std::atof(value.c_str());
        else if (arg == "--scale")
            options.scale = std::atof(value.c_str());
        else if (arg == "--suffix")
            options.suffix = value;
        else if (arg == "--pages")
        {
            options.pages.clear();
            std::istringstream in(value);
            std::string page;
            while (std::getline(in, page, ','))
            {
                if (!kPageValues.count(page))
                    return false;
                options.pages.push_back(page);
            }
        }
        else
            return false;
    }
    return !options.plugin.empty() && options.scale > 0;
}

// The controller state with the zoom the editor opens at.
bool setZoom(IEditController* controller, double zoom)
{
    MemoryStream stream;
    IBStreamer writer(&stream, kLittleEndian);
    writer.writeInt32(1);
    writer.writeDouble(zoom);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    return controller->setState(&stream) == kResultOk;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage();

    PluginModule module(options.plugin);
    if (!module.error().empty())
    {
        std::fprintf(stderr, "cannot load %s: %s\n", options.plugin.c_str(), module.error().c_str());
        return 1;
    }
    TestHostApplication host;
    IEditController* controller = module.create<IEditController>(kWrenfoldControllerUID);
    if (!controller || controller->initialize(&host) != kResultOk || !setZoom(controller, options.zoom))
    {
        std::fprintf(stderr, "cannot make the controller\n");
        return 1;
    }

    int status = 0;
    {
        OffscreenEditor editor(controller->createView(ViewType::kEditor));
        if (!editor.view())
        {
            std::fprintf(stderr, "the controller gives no editor\n");
            return 1;
        }
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(editor.view());
        if (scaling)
            scaling->setContentScaleFactor(static_cast<IPlugViewContentScaleSupport::ScaleFactor>(options.scale));
        if (editor.attach() != kResultOk)
        {
            std::fprintf(stderr, "the editor does not open offscreen\n");
            return 1;
        }
        for (const std::string& page : options.pages)
        {
            controller->setParamNormalized(kParamMainMode, kPageValues.at(page));
            editor.idle();
            editor.render();
            const std::string path = options.out + "/" + page + options.suffix + ".png";
            if (!editor.writePng(path))
            {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                status = 1;
                continue;
            }
            std::printf("%s (%d x %d)\n", path.c_str(), editor.width(), editor.height());
        }
        editor.remove();
    }
    controller->terminate();
    controller->release();
    return status;
}
