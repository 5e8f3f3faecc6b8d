#pragma once

#include "ui/base/ccolor.h"
#include "ui/base/crect.h"

#include <map>
#include <optional>
#include <string>

namespace Ui {

// The attributes of one view of a UI description, by name, as text.
class UIAttributes
{
public:
    void setAttribute(const std::string& name, const std::string& value) { values[name] = value; }
    bool hasAttribute(const std::string& name) const { return values.count(name) > 0; }
    // Null when the attribute is absent.
    const std::string* getAttributeValue(const std::string& name) const;

    std::optional<double> getDoubleAttribute(const std::string& name) const;
    std::optional<bool> getBooleanAttribute(const std::string& name) const;
    // "x, y"
    std::optional<CPoint> getPointAttribute(const std::string& name) const;

    const std::map<std::string, std::string>& all() const { return values; }

private:
    std::map<std::string, std::string> values;
};

// Text to values, strictly: anything that is not exactly a value gives nothing.
std::optional<double> parseDouble(const std::string& text);
std::optional<int32_t> parseInteger(const std::string& text);
std::optional<CPoint> parsePoint(const std::string& text);
// "#rrggbb" or "#rrggbbaa".
std::optional<CColor> parseColor(const std::string& text);

}  // namespace Ui
