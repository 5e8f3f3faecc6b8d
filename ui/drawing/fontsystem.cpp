#include "ui/drawing/fontsystem.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace Ui {

namespace {

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string configurationText(const std::string& fontDirectory, const std::vector<FontSystem::Alias>& aliases)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                      "<fontconfig>\n";
    // fontconfig reads a relative folder against the current directory, which is not ours.
    if (!fontDirectory.empty())
        xml += "<dir>" + xmlEscaped(std::filesystem::absolute(fontDirectory).lexically_normal().string()) + "</dir>\n";
    // The user's own font cache, where fontconfig keeps it anyway; without one it complains.
    xml += "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    for (const auto& alias : aliases)
    {
        xml += "<alias binding=\"same\"><family>" + xmlEscaped(alias.family) + "</family><prefer><family>"
               + xmlEscaped(alias.target) + "</family></prefer></alias>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

std::string cacheKey(const std::string& fontDirectory, const std::vector<FontSystem::Alias>& aliases)
{
    std::string key = fontDirectory;
    for (const auto& alias : aliases)
        key += '\n' + alias.family + '\t' + alias.target;
    return key;
}

// Pango registers GObject types, which cannot be unregistered: once pango is unloaded and
// loaded again in one process, making a font map hangs. A host that unloads the plug-in
// would unload pango (and the GLib below it) with it, so they stay loaded.
void keepLoaded(const void* symbol)
{
    Dl_info info{};
    if (dladdr(symbol, &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Shared while anyone holds one: editors open at once share their fonts, and the last to
// close gives them back.
std::mutex cacheMutex;
std::map<std::string, std::weak_ptr<FontSystem>>& cache()
{
    static std::map<std::string, std::weak_ptr<FontSystem>> systems;
    return systems;
}

}  // namespace

void FontSystem::keepLibrariesLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] {
        keepLoaded(reinterpret_cast<const void*>(&pango_font_map_get_type));
        keepLoaded(reinterpret_cast<const void*>(&pango_cairo_font_map_new_for_font_type));
        keepLoaded(reinterpret_cast<const void*>(&pango_fc_font_map_set_config));
    });
}

std::shared_ptr<FontSystem> FontSystem::get(const std::string& fontDirectory, const std::vector<Alias>& aliases)
{
    keepLibrariesLoaded();
    const std::string key = cacheKey(fontDirectory, aliases);
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto& systems = cache();
    if (auto existing = systems[key].lock())
        return existing;

    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    const std::string xml = configurationText(fontDirectory, aliases);
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue)
        || !FcConfigBuildFonts(config))
    {
        FcConfigDestroy(config);
        return nullptr;
    }
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map || !PANGO_IS_FC_FONT_MAP(map))
    {
        if (map)
            g_object_unref(map);
        FcConfigDestroy(config);
        return nullptr;
    }
    // The map takes its own reference on the configuration.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    std::shared_ptr<FontSystem> system(new FontSystem(config, map));
    systems[key] = system;
    return system;
}

FontSystem::FontSystem(FcConfig* config, PangoFontMap* map)
: config(config)
, map(map)
{
}

FontSystem::~FontSystem()
{
    // Finalizing the map does not give back its reference on the configuration; taking the
    // configuration away from it does.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), nullptr);
    g_object_unref(map);
    FcConfigDestroy(config);
}

std::vector<std::string> FontSystem::families() const
{
    std::vector<std::string> names;
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i)
    {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            names.emplace_back(reinterpret_cast<const char*>(family));
    }
    return names;
}

}  // namespace Ui
