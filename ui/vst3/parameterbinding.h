#pragma once

#include "base/source/fobject.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <vector>

namespace Ui {

class CControl;
class CView;
class CViewSwitchContainer;

// The editor's controls and page switches that show one control tag. With a parameter of
// that id, they follow the parameter whoever changes it (the user, the host, a loaded state).
class ParameterBinding : public Steinberg::FObject
{
public:
    explicit ParameterBinding(Steinberg::Vst::Parameter* parameter);

    Steinberg::Vst::Parameter* getParameter() const { return parameter; }
    void addControl(CControl* control);
    void addSwitch(CViewSwitchContainer* pages);
    // Forgets a view that leaves the editor; true when it was bound here.
    bool forget(const CView* view);
    // Stops listening to the parameter; the views stay as they are.
    void detach();

    // Shows a normalized value on every bound view.
    void show(double normalized);

    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

protected:
    // Reference counted: released, never deleted.
    ~ParameterBinding() override;

private:
    Steinberg::IPtr<Steinberg::Vst::Parameter> parameter;
    std::vector<CControl*> controls;
    std::vector<CViewSwitchContainer*> switches;
    bool listening = false;
};

}  // namespace Ui
