#pragma once

namespace Ui {

class CView;
class IControlListener;
class IUIDescription;
class UIAttributes;

// Whoever has views built from a UI description: it may make a view itself, look at each view
// made, and listen to the controls.
class IController
{
public:
    virtual ~IController() = default;
    // A view of its own for a description view with a "custom-view-name"; null lets the
    // description make it by its class. One reference goes to the caller.
    virtual CView* createView(const UIAttributes& attributes, const IUIDescription* description) = 0;
    // Called for every view made, after its children; answers the view to use.
    virtual CView* verifyView(CView* view, const UIAttributes& attributes,
                              const IUIDescription* description) = 0;
    // The main listener for a control with the named control tag.
    virtual IControlListener* getControlListener(const char* controlTagName) = 0;
};

}  // namespace Ui
