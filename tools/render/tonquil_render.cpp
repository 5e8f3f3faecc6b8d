// Opens Tonquil's editor from the built bundle offscreen, as a host would, and writes what
// it shows to PNG files. Used to look at what the editor draws and to make the README's
// pictures.
//
//   tonquil-render --plugin <Tonquil.so> --out <folder> [--zoom 1] [--scale 1] [--suffix text]
//                  [--scene pages|takes|event-kinds|long-take|chords|settings-states|all]

#include "tools/render/played_session.h"
#include "tools/render/scenes.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

using namespace Dravlin::Rendering;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: tonquil-render --plugin <Tonquil.so> --out <folder> [--zoom Z] [--scale S] [--suffix text]\n"
                 "                      [--scene pages|takes|event-kinds|long-take|chords|settings-states|all]\n");
    return 2;
}

// The three pages of an editor that has seen nothing yet.
bool renderPages(const SceneOptions& options)
{
    PlayedSession session(options.plugin, options.zoom, options.scale);
    if (!session.error().empty())
    {
        std::fprintf(stderr, "%s\n", session.error().c_str());
        return false;
    }
    bool ok = true;
    for (const auto& [name, value] : {std::pair{"events", 0.0}, std::pair{"chord", 0.5}, std::pair{"settings", 1.0}})
    {
        session.showPage(value);
        const std::string path = options.out + "/" + name + options.suffix + ".png";
        if (!session.write(path))
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ok = false;
            continue;
        }
        std::printf("%s (%d x %d)\n", path.c_str(), session.editor().width(), session.editor().height());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    SceneOptions options;
    std::string scene = "pages";
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--plugin")
            options.plugin = value;
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--zoom")
            options.zoom = std::atof(value.c_str());
        else if (arg == "--scale")
            options.scale = static_cast<float>(std::atof(value.c_str()));
        else if (arg == "--suffix")
            options.suffix = value;
        else if (arg == "--scene")
            scene = value;
        else
            return usage();
    }
    if (argc % 2 == 0 || options.plugin.empty() || !(options.scale > 0))
        return usage();

    const std::map<std::string, std::function<bool(const SceneOptions&)>> scenes = {
        {"pages", renderPages},       {"takes", renderTakes},   {"event-kinds", renderEventKinds},
        {"long-take", renderLongTake}, {"chords", renderChords}, {"settings-states", renderSettingsStates},
    };
    if (scene == "all")
    {
        bool ok = true;
        for (const auto& [name, render] : scenes)
            ok = render(options) && ok;
        return ok ? 0 : 1;
    }
    const auto it = scenes.find(scene);
    if (it == scenes.end())
        return usage();
    return it->second(options) ? 0 : 1;
}
