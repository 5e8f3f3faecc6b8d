#include "ui/uidesc/uidescription.h"

#include "platform/file_read.h"
#include "ui/uidesc/icontroller.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/uidesc/viewfactory.h"
#include "ui/views/ccontrol.h"
#include "ui/views/cviewswitchcontainer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace Ui {

using Json = nlohmann::json;

namespace {

// Deeper trees than this are not descriptions anyone writes; they end the recursion.
constexpr int kMaxDepth = 64;
// A file larger than this is not a UI description.
constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

std::string joinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty() || (!name.empty() && name[0] == '/'))
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// "pictures/name.png" has its sharper files beside it as "name#2x.png" and "name#3x.png".
std::string scaledPath(const std::string& path, int scale)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const std::string suffix = "#" + std::to_string(scale) + "x";
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

int32_t fontStyleOf(const Json& style)
{
    if (!style.is_string())
        return kNormalFace;
    int32_t result = kNormalFace;
    std::istringstream in(style.get<std::string>());
    std::string word;
    while (in >> word)
    {
        if (word == "bold")
            result |= kBoldFace;
        else if (word == "italic")
            result |= kItalicFace;
    }
    return result;
}

bool attributeText(const Json& value, std::string& out)
{
    if (value.is_string())
        out = value.get<std::string>();
    else if (value.is_boolean())
        out = value.get<bool>() ? "true" : "false";
    else if (value.is_number())
        out = value.dump();
    else
        return false;
    return true;
}

}  // namespace

struct UIDescription::Document
{
    Json templates = Json::object();
    std::map<std::string, std::string> bitmapPaths;
    std::map<std::string, SharedPointer<CFontDesc>> fonts;
    std::map<std::string, CColor> colors;
    std::map<std::string, int32_t> tags;
    std::string fontsDirectory;
    std::vector<FontSystem::Alias> fontAliases;
};

std::shared_ptr<UIDescription> UIDescription::load(const std::string& path)
{
    // Read by its UTF-8 name, which on Windows a narrow stream would take for the ANSI code
    // page's: a bundle may lie in a folder of any name.
    std::vector<uint8_t> bytes;
    if (!Dravlin::Platform::readFileBytes(path, kMaxFileSize, bytes))
        return nullptr;
    const std::string text(bytes.begin(), bytes.end());
    const size_t slash = path.rfind('/');
    return parse(text, slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

std::shared_ptr<UIDescription> UIDescription::parse(const std::string& text, const std::string& baseDirectory)
{
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return nullptr;
    auto document = std::make_unique<Document>();

    // Moved, never copied: copying a deeply nested tree would recurse once per level.
    if (const auto it = root.find("templates"); it != root.end() && it->is_object())
        document->templates = std::move(*it);
    if (const auto it = root.find("bitmaps"); it != root.end() && it->is_object())
    {
        for (const auto& [name, path] : it->items())
        {
            if (path.is_string())
                document->bitmapPaths[name] = path.get<std::string>();
        }
    }
    if (const auto it = root.find("colors"); it != root.end() && it->is_object())
    {
        for (const auto& [name, value] : it->items())
        {
            if (value.is_string())
            {
                if (const auto color = parseColor(value.get<std::string>()))
                    document->colors[name] = *color;
            }
        }
    }
    if (const auto it = root.find("fonts"); it != root.end() && it->is_object())
    {
        for (const auto& [name, font] : it->items())
        {
            if (!font.is_object())
                continue;
            const auto family = font.find("family");
            const auto size = font.find("size");
            if (family == font.end() || !family->is_string() || size == font.end() || !size->is_number())
                continue;
            const double points = size->get<double>();
            if (!(points > 0 && points < 1000))
                continue;
            const auto style = font.find("style");
            document->fonts[name] = makeOwned<CFontDesc>(
                family->get<std::string>(), points, style == font.end() ? kNormalFace : fontStyleOf(*style));
        }
    }
    if (const auto it = root.find("control-tags"); it != root.end() && it->is_object())
    {
        for (const auto& [name, tag] : it->items())
        {
            if (tag.is_number_integer() && tag.get<int64_t>() >= 0 && tag.get<int64_t>() <= INT32_MAX)
                document->tags[name] = static_cast<int32_t>(tag.get<int64_t>());
        }
    }
    if (const auto it = root.find("fonts-directory"); it != root.end() && it->is_string())
        document->fontsDirectory = joinPath(baseDirectory, it->get<std::string>());
    if (const auto it = root.find("font-families"); it != root.end() && it->is_object())
    {
        for (const auto& [name, target] : it->items())
        {
            if (target.is_string())
                document->fontAliases.push_back({name, target.get<std::string>()});
        }
    }
    return std::shared_ptr<UIDescription>(new UIDescription(std::move(document), baseDirectory));
}

UIDescription::UIDescription(std::unique_ptr<Document> document, std::string baseDirectory)
: document(std::move(document))
, baseDirectory(std::move(baseDirectory))
{
}

UIDescription::~UIDescription() = default;

bool UIDescription::hasTemplate(const std::string& name) const
{
    const auto it = document->templates.find(name);
    return it != document->templates.end() && it->is_object();
}

bool UIDescription::getTemplateSize(const std::string& name, CPoint& size) const
{
    if (!hasTemplate(name))
        return false;
    const Json& root = *document->templates.find(name);
    const auto it = root.find("size");
    std::string text;
    if (it == root.end() || !attributeText(*it, text))
        return false;
    const auto parsed = parsePoint(text);
    if (!parsed || !(parsed->x > 0) || !(parsed->y > 0))
        return false;
    size = *parsed;
    return true;
}

std::shared_ptr<FontSystem> UIDescription::getFontSystem() const
{
    if (!fontSystemMade)
    {
        fontSystem = FontSystem::get(document->fontsDirectory, document->fontAliases);
        fontSystemMade = true;
    }
    return fontSystem;
}

CBitmap* UIDescription::getBitmap(const char* name) const
{
    if (!name)
        return nullptr;
    const auto loaded = loadedBitmaps.find(name);
    if (loaded != loadedBitmaps.end())
        return loaded->second.get();
    const auto it = document->bitmapPaths.find(name);
    if (it == document->bitmapPaths.end())
        return nullptr;
    const std::string path = joinPath(baseDirectory, it->second);
    SharedPointer<CBitmap> bitmap =
        CBitmap::loadPng({{1, path}, {2, scaledPath(path, 2)}, {3, scaledPath(path, 3)}});
    // A picture that cannot be read stays absent; it is not asked for on disk again.
    loadedBitmaps[name] = bitmap;
    return bitmap.get();
}

CFontDesc* UIDescription::getFont(const char* name) const
{
    if (!name)
        return nullptr;
    const auto it = document->fonts.find(name);
    return it == document->fonts.end() ? nullptr : it->second.get();
}

bool UIDescription::getColor(const char* name, CColor& color) const
{
    if (!name)
        return false;
    const auto it = document->colors.find(name);
    if (it != document->colors.end())
    {
        color = it->second;
        return true;
    }
    if (const auto parsed = parseColor(name))
    {
        color = *parsed;
        return true;
    }
    return false;
}

int32_t UIDescription::getTagForName(const char* name) const
{
    if (!name)
        return -1;
    const auto it = document->tags.find(name);
    return it == document->tags.end() ? -1 : it->second;
}

CView* UIDescription::createView(const std::string& templateName, IController* controller) const
{
    return createFromTemplate(templateName, controller, 0, {});
}

CView* UIDescription::createFromTemplate(const std::string& templateName, IController* controller, int depth,
                                         const std::vector<std::string>& enclosing) const
{
    // A page that lists a template it lies inside would build itself for ever.
    if (std::find(enclosing.begin(), enclosing.end(), templateName) != enclosing.end())
        return nullptr;
    const auto it = document->templates.find(templateName);
    if (it == document->templates.end() || !it->is_object())
        return nullptr;
    std::vector<std::string> chain = enclosing;
    chain.push_back(templateName);
    return createFromNode(&*it, controller, depth, chain);
}

CView* UIDescription::createFromNode(const void* nodePointer, IController* controller, int depth,
                                     const std::vector<std::string>& templates) const
{
    const Json& node = *static_cast<const Json*>(nodePointer);
    if (!node.is_object() || depth > kMaxDepth)
        return nullptr;
    UIAttributes attributes;
    for (const auto& [name, value] : node.items())
    {
        std::string text;
        if (name != "class" && name != "children" && attributeText(value, text))
            attributes.setAttribute(name, text);
    }

    CView* view = nullptr;
    if (controller && attributes.hasAttribute("custom-view-name"))
        view = controller->createView(attributes, this);
    if (!view)
    {
        const auto className = node.find("class");
        if (className == node.end() || !className->is_string())
            return nullptr;
        view = createViewOfClass(className->get<std::string>(), attributes);
        if (!view)
            return nullptr;
    }
    applyViewAttributes(view, attributes, *this);

    if (auto* control = dynamic_cast<CControl*>(view); control && controller)
    {
        if (const std::string* tag = attributes.getAttributeValue("control-tag"))
        {
            if (IControlListener* listener = controller->getControlListener(tag->c_str()))
                control->setListener(listener);
        }
    }

    if (auto* pages = dynamic_cast<CViewSwitchContainer*>(view))
    {
        if (const std::string* names = attributes.getAttributeValue("template-names"))
        {
            std::vector<std::string> templateNames;
            std::istringstream in(*names);
            std::string item;
            while (std::getline(in, item, ','))
            {
                const size_t begin = item.find_first_not_of(" \t");
                const size_t end = item.find_last_not_of(" \t");
                templateNames.push_back(begin == std::string::npos ? ""
                                                                   : item.substr(begin, end - begin + 1));
            }
            // Only a weak handle: whoever shows these views keeps the description while they
            // live, and a page asked for after that is simply not built. A page continues the
            // depth and the templates of the view it is shown in, though it is built later.
            std::weak_ptr<const UIDescription> self = weak_from_this();
            pages->setPageFactory(
                static_cast<int32_t>(templateNames.size()),
                [self, templateNames, controller, depth, templates](int32_t index) -> CView* {
                    const auto description = self.lock();
                    if (!description || index < 0 || index >= static_cast<int32_t>(templateNames.size()))
                        return nullptr;
                    return description->createFromTemplate(templateNames[index], controller, depth + 1,
                                                           templates);
                });
        }
    }
    else if (auto* container = dynamic_cast<CViewContainer*>(view))
    {
        const auto children = node.find("children");
        if (children != node.end() && children->is_array())
        {
            for (const Json& child : *children)
            {
                if (CView* childView = createFromNode(&child, controller, depth + 1, templates))
                {
                    if (!container->addView(childView))
                        childView->forget();
                }
            }
        }
    }

    if (controller)
        view = controller->verifyView(view, attributes, this);
    return view;
}

}  // namespace Ui
