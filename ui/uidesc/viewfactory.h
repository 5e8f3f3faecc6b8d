#pragma once

#include <string>

namespace Ui {

class CView;
class IUIDescription;
class UIAttributes;

// A new view of a class the description may name (one reference for the caller), or null
// for a class it does not know.
CView* createViewOfClass(const std::string& className, const UIAttributes& attributes);

// Sets what the attributes say on the view, by what the view really is; an attribute that
// does not parse, or means nothing to the view, is ignored.
void applyViewAttributes(CView* view, const UIAttributes& attributes, const IUIDescription& description);

}  // namespace Ui
