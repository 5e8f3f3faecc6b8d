#pragma once

#include "ui/views/cview.h"

#include <cstdint>
#include <vector>

namespace Ui {

class IControlListener;

// A view with a value, a tag and listeners. The main listener (usually the editor) hears
// first, then every registered one. setValue alone tells nobody; valueChanged does.
class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
             CBitmap* background = nullptr);
    // Copies value, range and tag and the main listener; registered listeners stay behind.
    CControl(const CControl& other);

    virtual void setValue(float value);
    float getValue() const { return value; }
    void setMin(float minimum) { vmin = minimum; }
    float getMin() const { return vmin; }
    void setMax(float maximum) { vmax = maximum; }
    float getMax() const { return vmax; }
    // The value mapped onto 0..1 over the range.
    float getValueNormalized() const;
    void setValueNormalized(float normalized);

    void setTag(int32_t newTag) { tag = newTag; }
    int32_t getTag() const { return tag; }

    void setListener(IControlListener* newListener) { listener = newListener; }
    IControlListener* getListener() const { return listener; }
    void registerControlListener(IControlListener* listener);
    void unregisterControlListener(IControlListener* listener);

    virtual void valueChanged();
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }

protected:
    ~CControl() override = default;

    template <typename Call>
    void forEachControlListener(Call call);

private:
    IControlListener* listener;
    std::vector<IControlListener*> controlListeners;
    int32_t tag;
    float value = 0;
    float vmin = 0;
    float vmax = 1;
    int32_t editing = 0;
};

}  // namespace Ui
