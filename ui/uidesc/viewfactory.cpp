#include "ui/uidesc/viewfactory.h"

#include "ui/uidesc/iuidescription.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/views/csegmentbutton.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"
#include "ui/views/cviewswitchcontainer.h"

#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace Ui {

namespace {

std::vector<std::string> splitNames(const std::string& text)
{
    std::vector<std::string> names;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ','))
    {
        const size_t begin = item.find_first_not_of(" \t");
        const size_t end = item.find_last_not_of(" \t");
        names.push_back(begin == std::string::npos ? "" : item.substr(begin, end - begin + 1));
    }
    return names;
}

class Reader
{
public:
    Reader(const UIAttributes& attributes, const IUIDescription& description)
    : attributes(attributes)
    , description(description)
    {
    }

    template <typename Set>
    void color(const char* name, Set set) const
    {
        const std::string* value = attributes.getAttributeValue(name);
        CColor color;
        if (value && description.getColor(value->c_str(), color))
            set(color);
    }
    template <typename Set>
    void number(const char* name, Set set) const
    {
        if (const auto value = attributes.getDoubleAttribute(name))
            set(*value);
    }
    template <typename Set>
    void boolean(const char* name, Set set) const
    {
        if (const auto value = attributes.getBooleanAttribute(name))
            set(*value);
    }
    template <typename Set>
    void text(const char* name, Set set) const
    {
        if (const std::string* value = attributes.getAttributeValue(name))
            set(*value);
    }
    template <typename Set>
    void font(const char* name, Set set) const
    {
        if (const std::string* value = attributes.getAttributeValue(name))
        {
            if (CFontDesc* font = description.getFont(value->c_str()))
                set(font);
        }
    }

private:
    const UIAttributes& attributes;
    const IUIDescription& description;
};

void applyToView(CView* view, const UIAttributes& attributes, const IUIDescription& description)
{
    CRect size = view->getViewSize();
    if (const auto origin = attributes.getPointAttribute("origin"))
        size.moveTo(origin->x, origin->y);
    if (const auto extent = attributes.getPointAttribute("size"))
    {
        if (extent->x >= 0 && extent->y >= 0)
        {
            size.setWidth(extent->x);
            size.setHeight(extent->y);
        }
    }
    view->setViewSize(size, false);
    Reader read(attributes, description);
    read.boolean("visible", [&](bool visible) { view->setVisible(visible); });
    read.boolean("mouse-enabled", [&](bool enabled) { view->setMouseEnabled(enabled); });
    read.text("bitmap", [&](const std::string& name) {
        if (CBitmap* bitmap = description.getBitmap(name.c_str()))
            view->setBackground(bitmap);
    });
}

void applyToContainer(CViewContainer* container, const Reader& read)
{
    read.color("background-color", [&](const CColor& c) { container->setBackgroundColor(c); });
}

void applyToControl(CControl* control, const UIAttributes& attributes, const IUIDescription& description,
                    const Reader& read)
{
    if (const std::string* tag = attributes.getAttributeValue("control-tag"))
    {
        int32_t value = description.getTagForName(tag->c_str());
        if (value < 0)
        {
            if (const auto number = parseInteger(*tag))
                value = *number;
        }
        control->setTag(value);
    }
    read.number("min-value", [&](double v) { control->setMin(static_cast<float>(v)); });
    read.number("max-value", [&](double v) { control->setMax(static_cast<float>(v)); });
    read.number("default-value", [&](double v) { control->setValue(static_cast<float>(v)); });
}

CHoriTxtAlign alignmentOf(const std::string& text, CHoriTxtAlign fallback)
{
    if (text == "left")
        return kLeftText;
    if (text == "center")
        return kCenterText;
    if (text == "right")
        return kRightText;
    return fallback;
}

void applyToLabel(CTextLabel* label, const Reader& read)
{
    read.text("title", [&](const std::string& t) { label->setText(t); });
    read.font("font", [&](CFontDesc* f) { label->setFont(f); });
    read.color("font-color", [&](const CColor& c) { label->setFontColor(c); });
    read.color("back-color", [&](const CColor& c) { label->setBackColor(c); });
    read.color("frame-color", [&](const CColor& c) { label->setFrameColor(c); });
    read.boolean("transparent", [&](bool t) { label->setTransparency(t); });
    read.text("text-alignment",
              [&](const std::string& t) { label->setHoriAlign(alignmentOf(t, label->getHoriAlign())); });
    read.number("text-inset", [&](double inset) { label->setTextInset(CPoint(inset, 0)); });
}

void applyToButton(CTextButton* button, const Reader& read)
{
    read.text("title", [&](const std::string& t) { button->setTitle(t); });
    read.font("font", [&](CFontDesc* f) { button->setFont(f); });
    read.color("text-color", [&](const CColor& c) { button->setTextColor(c); });
    read.color("text-color-highlighted", [&](const CColor& c) { button->setTextColorHighlighted(c); });
    read.color("back-color", [&](const CColor& c) { button->setBackColor(c); });
    read.color("back-color-highlighted", [&](const CColor& c) { button->setBackColorHighlighted(c); });
    read.color("frame-color", [&](const CColor& c) { button->setFrameColor(c); });
    read.color("frame-color-highlighted", [&](const CColor& c) { button->setFrameColorHighlighted(c); });
    read.number("frame-width", [&](double w) { button->setFrameWidth(w); });
    read.number("round-radius", [&](double r) { button->setRoundRadius(r); });
}

void applyToSegments(CSegmentButton* segments, const Reader& read)
{
    read.text("segment-names", [&](const std::string& t) { segments->setSegmentNames(splitNames(t)); });
    read.font("font", [&](CFontDesc* f) { segments->setFont(f); });
    read.color("text-color", [&](const CColor& c) { segments->setTextColor(c); });
    read.color("text-color-selected", [&](const CColor& c) { segments->setTextColorSelected(c); });
    read.color("back-color", [&](const CColor& c) { segments->setBackColor(c); });
    read.color("selection-color", [&](const CColor& c) { segments->setSelectionColor(c); });
    read.color("frame-color", [&](const CColor& c) { segments->setFrameColor(c); });
    read.number("round-radius", [&](double r) { segments->setRoundRadius(r); });
}

using Creator = std::function<CView*()>;

const std::map<std::string, Creator>& creators()
{
    static const std::map<std::string, Creator> table = {
        {"CView", [] { return new CView(CRect()); }},
        {"CViewContainer", [] { return new CViewContainer(CRect()); }},
        {"CViewSwitchContainer", [] { return new CViewSwitchContainer(CRect()); }},
        {"CTextLabel", [] { return new CTextLabel(CRect()); }},
        {"CTextButton", [] { return new CTextButton(CRect()); }},
        {"CSegmentButton", [] { return new CSegmentButton(CRect()); }},
    };
    return table;
}

}  // namespace

CView* createViewOfClass(const std::string& className, const UIAttributes&)
{
    const auto& table = creators();
    const auto it = table.find(className);
    return it == table.end() ? nullptr : it->second();
}

void applyViewAttributes(CView* view, const UIAttributes& attributes, const IUIDescription& description)
{
    if (!view)
        return;
    const Reader read(attributes, description);
    applyToView(view, attributes, description);
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        applyToContainer(container, read);
    if (auto* control = dynamic_cast<CControl*>(view))
        applyToControl(control, attributes, description, read);
    if (auto* label = dynamic_cast<CTextLabel*>(view))
        applyToLabel(label, read);
    if (auto* button = dynamic_cast<CTextButton*>(view))
        applyToButton(button, read);
    if (auto* segments = dynamic_cast<CSegmentButton*>(view))
        applyToSegments(segments, read);
}

}  // namespace Ui
