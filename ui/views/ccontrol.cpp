#include "ui/views/ccontrol.h"

#include "ui/views/icontrollistener.h"

#include <algorithm>
#include <cmath>

namespace Ui {

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CView(size)
, listener(listener)
, tag(tag)
{
    setBackground(background);
}

CControl::CControl(const CControl& other)
: CView(other)
, listener(other.listener)
, tag(other.tag)
, value(other.value)
, vmin(other.vmin)
, vmax(other.vmax)
{
}

void CControl::setValue(float newValue)
{
    value = newValue;
}

float CControl::getValueNormalized() const
{
    const float range = vmax - vmin;
    if (!(range != 0))
        return 0;
    return std::clamp((value - vmin) / range, 0.0f, 1.0f);
}

void CControl::setValueNormalized(float normalized)
{
    if (std::isnan(normalized))
        normalized = 0;
    setValue(vmin + std::clamp(normalized, 0.0f, 1.0f) * (vmax - vmin));
}

void CControl::registerControlListener(IControlListener* newListener)
{
    if (newListener
        && std::find(controlListeners.begin(), controlListeners.end(), newListener) == controlListeners.end())
        controlListeners.push_back(newListener);
}

void CControl::unregisterControlListener(IControlListener* oldListener)
{
    controlListeners.erase(std::remove(controlListeners.begin(), controlListeners.end(), oldListener),
                           controlListeners.end());
}

template <typename Call>
void CControl::forEachControlListener(Call call)
{
    // The control may be removed by what a listener does; it lives until all were told.
    SharedPointer<CControl> keep(this);
    if (listener)
        call(listener);
    const std::vector<IControlListener*> snapshot = controlListeners;
    for (IControlListener* each : snapshot)
    {
        if (std::find(controlListeners.begin(), controlListeners.end(), each) != controlListeners.end())
            call(each);
    }
}

void CControl::valueChanged()
{
    forEachControlListener([this](IControlListener* each) { each->valueChanged(this); });
}

void CControl::beginEdit()
{
    if (editing++ == 0)
        forEachControlListener([this](IControlListener* each) { each->controlBeginEdit(this); });
}

void CControl::endEdit()
{
    if (editing == 0)
        return;
    if (--editing == 0)
        forEachControlListener([this](IControlListener* each) { each->controlEndEdit(this); });
}

}  // namespace Ui
