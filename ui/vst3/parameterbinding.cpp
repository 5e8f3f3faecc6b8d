#include "ui/vst3/parameterbinding.h"

#include "ui/views/ccontrol.h"
#include "ui/views/cviewswitchcontainer.h"

#include <algorithm>

namespace Ui {

ParameterBinding::ParameterBinding(Steinberg::Vst::Parameter* parameter)
: parameter(parameter)
{
    if (parameter)
    {
        parameter->addDependent(this);
        listening = true;
    }
}

ParameterBinding::~ParameterBinding()
{
    detach();
}

void ParameterBinding::detach()
{
    if (listening && parameter)
        parameter->removeDependent(this);
    listening = false;
}

void ParameterBinding::addControl(CControl* control)
{
    if (std::find(controls.begin(), controls.end(), control) == controls.end())
        controls.push_back(control);
}

void ParameterBinding::addSwitch(CViewSwitchContainer* pages)
{
    if (std::find(switches.begin(), switches.end(), pages) == switches.end())
        switches.push_back(pages);
}

bool ParameterBinding::forget(const CView* view)
{
    const size_t before = controls.size() + switches.size();
    controls.erase(
        std::remove_if(controls.begin(), controls.end(),
                       [view](const CControl* each) { return static_cast<const CView*>(each) == view; }),
        controls.end());
    switches.erase(std::remove_if(switches.begin(), switches.end(),
                                  [view](const CViewSwitchContainer* each) {
                                      return static_cast<const CView*>(each) == view;
                                  }),
                   switches.end());
    return controls.size() + switches.size() != before;
}

void ParameterBinding::show(double normalized)
{
    // Showing a page removes the views of the last one, bound ones among them; each view
    // is looked up again before it is touched.
    const std::vector<CControl*> shownControls = controls;
    for (CControl* control : shownControls)
    {
        if (std::find(controls.begin(), controls.end(), control) == controls.end())
            continue;
        control->setValueNormalized(static_cast<float>(normalized));
        control->invalid();
    }
    const std::vector<CViewSwitchContainer*> shownSwitches = switches;
    for (CViewSwitchContainer* pages : shownSwitches)
    {
        if (std::find(switches.begin(), switches.end(), pages) != switches.end())
            pages->setCurrentPageByNormalized(static_cast<float>(normalized));
    }
}

void PLUGIN_API ParameterBinding::update(Steinberg::FUnknown*, Steinberg::int32 message)
{
    if (message == IDependent::kChanged && parameter && listening)
        show(parameter->getNormalized());
}

}  // namespace Ui
