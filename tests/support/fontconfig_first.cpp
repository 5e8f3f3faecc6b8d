// Linked into the test programs that draw text. fontconfig leaks, in two places of its own:
// a few hundred bytes, once a process, while it loads the system's configuration (which
// pango has it do on its first font map), and the fonts it scanned when several processes
// build the cache of a new font folder at once (the tests run in parallel on fresh build
// folders). Both happen here, before any test and with leak checking paused, so they stay
// out of every report while any leak of ours still shows.

#include <fontconfig/fontconfig.h>

#include <sstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONQUIL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TONQUIL_LEAK_CHECKED 1
#endif

#if defined(TONQUIL_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The font folders the tests draw from, separated by '|'.
#ifndef TONQUIL_FONT_FOLDERS
#define TONQUIL_FONT_FOLDERS ""
#endif

void buildCache(const std::string& folder)
{
    FcConfig* config = FcConfigCreate();
    const std::string xml = "<fontconfig><dir>" + folder + "</dir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse))
        FcConfigBuildFonts(config);
    FcConfigDestroy(config);
}

struct FontconfigFirst
{
    FontconfigFirst()
    {
#if defined(TONQUIL_LEAK_CHECKED)
        __lsan_disable();
#endif
        FcConfigGetCurrent();
        std::istringstream folders(TONQUIL_FONT_FOLDERS);
        std::string folder;
        while (std::getline(folders, folder, '|'))
        {
            if (!folder.empty())
                buildCache(folder);
        }
#if defined(TONQUIL_LEAK_CHECKED)
        __lsan_enable();
#endif
    }
};

const FontconfigFirst loadedFirst;

}  // namespace
