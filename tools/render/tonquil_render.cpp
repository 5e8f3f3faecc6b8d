// Opens Tonquil's editor from the built bundle offscreen, as a host would, and writes what
// it shows to PNG files. Used to look at what the editor draws and to make the README's
// pictures.
//
//   tonquil-render --plugin <Tonquil.so> --out <folder> [--zoom 1] [--scale 1] [--suffix text]
//                  [--scene pages|takes|event-kinds|long-take|chords|settings-states|all]
//                  [--take-clock <seconds since 1970>]
//
// --take-clock shows the takes as begun at that moment and then every 83 seconds, whenever
// they were played, so that pictures of the take list made at different times (or on
// different systems, with the same TZ) can be compared.

#include "tools/render/played_session.h"
#include "tools/render/scenes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

using namespace Dravlin::Rendering;

namespace {

int usage()
{
    std::fprintf(
        stderr,
        "usage: tonquil-render --plugin <Tonquil.so> --out <folder> [--zoom Z] [--scale S] [--suffix text]\n"
        "                      [--scene pages|takes|event-kinds|long-take|chords|settings-states|all]\n"
        "                      [--take-clock <seconds since 1970>]\n");
    return 2;
}

// The three pages of an editor that has seen nothing yet.
bool renderPages(const SceneOptions& options)
{
    PlayedSession session(options);
    if (!session.error().empty())
    {
        std::fprintf(stderr, "%s\n", session.error().c_str());
        return false;
    }
    bool ok = true;
    for (const auto& [name, value] :
         {std::pair{"events", 0.0}, std::pair{"chord", 0.5}, std::pair{"settings", 1.0}})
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
        else if (arg == "--take-clock")
        {
            char* end = nullptr;
            const long long seconds = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || seconds < 0
                || seconds > 253402300799LL)  // up to the year 9999
                return usage();
            options.takeClock = static_cast<int64_t>(seconds) * 1000;
        }
        else
            return usage();
    }
    if (argc % 2 == 0 || options.plugin.empty() || options.out.empty() || !(options.scale > 0))
        return usage();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(options.out), error);
    if (error)
    {
        std::fprintf(stderr, "cannot make %s: %s\n", options.out.c_str(), error.message().c_str());
        return 1;
    }

    const std::map<std::string, std::function<bool(const SceneOptions&)>> scenes = {
        {"pages", renderPages},        {"takes", renderTakes},   {"event-kinds", renderEventKinds},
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
