#pragma once

namespace Ui {

class CView;
class IUIDescription;
class UIAttributes;
class VST3Editor;

// What a plug-in's controller hears from its editor while the editor builds, opens, zooms
// and closes. Every call comes on the UI thread.
class VST3EditorDelegate
{
public:
    virtual ~VST3EditorDelegate() = default;
    // A view of the controller's own for a "custom-view-name", or null.
    virtual CView* createCustomView(const char* /*name*/, const UIAttributes& /*attributes*/,
                                    const IUIDescription* /*description*/, VST3Editor* /*editor*/)
    {
        return nullptr;
    }
    // Every view the editor makes passes here; the answer is the view the editor uses.
    virtual CView* verifyView(CView* view, const UIAttributes& /*attributes*/,
                              const IUIDescription* /*description*/, VST3Editor* /*editor*/)
    {
        return view;
    }
    virtual void didOpen(VST3Editor* /*editor*/) {}
    virtual void willClose(VST3Editor* /*editor*/) {}
    virtual void onZoomChanged(VST3Editor* /*editor*/, double /*newZoom*/) {}
};

}  // namespace Ui
