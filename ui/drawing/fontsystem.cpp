#include "ui/drawing/fontsystem.h"

#include "platform/file_read.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/drawing/drawinglibraries.h"
#include "ui/drawing/fontface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace Ui {

namespace {

// Larger files than this are not fonts anyone bundles.
constexpr size_t kMaxFontFileBytes = 64 * 1024 * 1024;

// Family names match whatever their case and blanks: "Paper Mono" is "papermono".
std::string familyKey(const std::string& name)
{
    std::string key;
    for (char c : name)
    {
        if (c == ' ' || c == '\t')
            continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

bool isFontFileName(const std::filesystem::path& path)
{
    std::string extension = path.extension().u8string();
    for (char& c : extension)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return extension == ".otf" || extension == ".ttf" || extension == ".otc" || extension == ".ttc";
}

// The folder's font files and those of its subfolders, in the order of their paths.
std::vector<std::filesystem::path> fontFiles(const std::string& fontDirectory)
{
    std::vector<std::filesystem::path> files;
    if (fontDirectory.empty())
        return files;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        std::filesystem::u8path(fontDirectory), std::filesystem::directory_options::skip_permission_denied,
        error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isFontFileName(it->path()))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string cacheKey(const std::string& fontDirectory, const std::vector<FontSystem::Alias>& aliases)
{
    std::string key = fontDirectory;
    for (const auto& alias : aliases)
        key += '\n' + alias.family + '\t' + alias.target;
    return key;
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

std::shared_ptr<FontSystem> FontSystem::get(const std::string& fontDirectory,
                                            const std::vector<Alias>& aliases)
{
    const std::string key = cacheKey(fontDirectory, aliases);
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto& systems = cache();
    if (auto existing = systems[key].lock())
        return existing;

    prepareDrawingLibraries();
    std::shared_ptr<FontSystem> system(new FontSystem());
    if (FT_Init_FreeType(&system->library) != 0)
    {
        system->library = nullptr;
        systems.erase(key);
        return nullptr;
    }
    for (const auto& alias : aliases)
        system->aliases.push_back({familyKey(alias.family), familyKey(alias.target)});
    system->load(fontDirectory);
    systems[key] = system;
    return system;
}

bool FontSystem::anyAlive()
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    for (const auto& [key, system] : cache())
    {
        if (!system.expired())
            return true;
    }
    return false;
}

void FontSystem::load(const std::string& fontDirectory)
{
    for (const auto& path : fontFiles(fontDirectory))
    {
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        if (!Dravlin::Platform::readFileBytes(path.u8string(), kMaxFontFileBytes, *bytes))
            continue;
        const long count = FontFace::faceCount(library, *bytes);
        for (long index = 0; index < count; ++index)
        {
            if (auto opened = FontFace::open(library, bytes, index, path.filename().u8string()))
                faces.push_back(std::move(opened));
        }
    }
}

FontSystem::~FontSystem()
{
    // The faces stand on the library.
    faces.clear();
    if (library)
        FT_Done_FreeType(library);
}

const FontFace* FontSystem::faceOfFamily(const std::string& key, int32_t style) const
{
    const int wantedWeight = (style & kBoldFace) ? 700 : 400;
    const bool wantedItalic = (style & kItalicFace) != 0;
    const FontFace* best = nullptr;
    int bestDistance = 0;
    for (const auto& candidate : faces)
    {
        const auto& names = candidate->familyNames();
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return familyKey(name) == key; }))
            continue;
        // The slant matters more than the weight, and no face is made to slant or to be
        // bolder than it is.
        const int distance =
            (candidate->italic() != wantedItalic ? 10000 : 0) + std::abs(candidate->weight() - wantedWeight);
        if (!best || distance < bestDistance)
        {
            best = candidate.get();
            bestDistance = distance;
        }
    }
    return best;
}

const FontFace* FontSystem::face(const std::string& family, int32_t style) const
{
    if (faces.empty())
        return nullptr;
    const std::string key = familyKey(family);
    for (const auto& alias : aliases)
    {
        if (alias.family == key)
        {
            if (const FontFace* found = faceOfFamily(alias.target, style))
                return found;
        }
    }
    if (const FontFace* found = faceOfFamily(key, style))
        return found;
    if (key != "sans-serif")
        return face("sans-serif", style);
    // The folder's first family, in the asked-for style where it has one.
    return faceOfFamily(familyKey(faces.front()->familyNames().front()), style);
}

std::vector<std::string> FontSystem::families() const
{
    std::vector<std::string> names;
    for (const auto& candidate : faces)
    {
        for (const auto& name : candidate->familyNames())
        {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

}  // namespace Ui
