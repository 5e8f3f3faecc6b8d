#pragma once

#include "ui/drawing/fontsystem.h"
#include "ui/uidesc/iuidescription.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ui {

class CView;
class IController;

// A UI description read from a JSON file: pictures, fonts, colours, control tags and
// templates of views (the format is described in resources/README.md). Views are built from
// a template on request; pictures are read when first asked for.
class UIDescription : public IUIDescription, public std::enable_shared_from_this<UIDescription>
{
public:
    // Null when the file cannot be read or is not a description.
    static std::shared_ptr<UIDescription> load(const std::string& path);
    // baseDirectory resolves the pictures and the fonts folder.
    static std::shared_ptr<UIDescription> parse(const std::string& text, const std::string& baseDirectory);

    ~UIDescription() override;

    bool hasTemplate(const std::string& name) const;
    // The "size" of a template's root view, if it gives one.
    bool getTemplateSize(const std::string& name, CPoint& size) const;
    // The template's view tree (one reference for the caller), or null. Views of unknown
    // classes are left out with their children; attributes that do not parse are ignored.
    CView* createView(const std::string& templateName, IController* controller) const;

    // The fonts that text of these views is drawn with; may be null.
    std::shared_ptr<FontSystem> getFontSystem() const;

    CBitmap* getBitmap(const char* name) const override;
    CFontDesc* getFont(const char* name) const override;
    bool getColor(const char* name, CColor& color) const override;
    int32_t getTagForName(const char* name) const override;

    struct Document;

private:
    UIDescription(std::unique_ptr<Document> document, std::string baseDirectory);

    // depth counts the views above, across the pages they show; the templates are those being
    // built around the node, outermost first.
    CView* createFromTemplate(const std::string& templateName, IController* controller, int depth,
                              const std::vector<std::string>& enclosing) const;
    CView* createFromNode(const void* node, IController* controller, int depth,
                          const std::vector<std::string>& templates) const;

    std::unique_ptr<Document> document;
    std::string baseDirectory;
    mutable std::map<std::string, SharedPointer<CBitmap>> loadedBitmaps;
    mutable std::shared_ptr<FontSystem> fontSystem;
    mutable bool fontSystemMade = false;
};

}  // namespace Ui
