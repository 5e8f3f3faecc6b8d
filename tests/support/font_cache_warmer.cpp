// Builds fontconfig's cache of the given font folders, once, before the tests run. Test
// programs start by the dozen at once; left to them, several would write the cache of a new
// folder at the same moment, and fontconfig leaks the fonts it scanned when that happens.

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i)
    {
        FcConfig* config = FcConfigCreate();
        // The same cache folder as the plug-in's own configuration uses.
        const std::string xml = std::string("<fontconfig><dir>") + argv[i]
                                + "</dir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue)
            || !FcConfigBuildFonts(config))
        {
            std::fprintf(stderr, "cannot read the fonts of %s\n", argv[i]);
            status = 1;
        }
        FcConfigDestroy(config);
    }
    return status;
}
