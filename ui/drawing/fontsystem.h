#pragma once

#include <memory>
#include <string>
#include <vector>

struct _FcConfig;
struct _PangoFontMap;

namespace Ui {

// The fonts that text is drawn with: a private font configuration holding the font files
// of one folder, with family names mapped onto the families those files hold. The
// process's default configuration is never touched.
class FontSystem
{
public:
    struct Alias
    {
        std::string family;  // the name drawing asks for
        std::string target;  // the family it is drawn in
    };

    // The font system for a folder and its aliases, shared by everyone who asks for the
    // same while one of them holds it. Null when the configuration cannot be made.
    static std::shared_ptr<FontSystem> get(const std::string& fontDirectory, const std::vector<Alias>& aliases);

    // Keeps the text libraries loaded for the rest of the process. Their GObject types cannot
    // be unregistered, so they must never be unloaded and loaded again; a plug-in calls this
    // when its module is entered, before anything registers a type.
    static void keepLibrariesLoaded();

    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;
    ~FontSystem();

    _PangoFontMap* fontMap() const { return map; }
    // The families the configuration found in the folder (for tests and diagnostics).
    std::vector<std::string> families() const;

private:
    FontSystem(_FcConfig* config, _PangoFontMap* map);

    _FcConfig* config;
    _PangoFontMap* map;
};

}  // namespace Ui
