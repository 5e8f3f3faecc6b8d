#pragma once

#include "ui/base/crect.h"

namespace Ui {

class CView;

// Told what happens to a view it is registered with. A listener may unregister itself
// while it is being told.
class IViewListener
{
public:
    virtual ~IViewListener() = default;
    virtual void viewSizeChanged(CView* view, const CRect& oldSize) = 0;
    virtual void viewAttached(CView* view) = 0;
    virtual void viewRemoved(CView* view) = 0;
    virtual void viewWillDelete(CView* view) = 0;
};

class ViewListenerAdapter : public IViewListener
{
public:
    void viewSizeChanged(CView*, const CRect&) override {}
    void viewAttached(CView*) override {}
    void viewRemoved(CView*) override {}
    void viewWillDelete(CView*) override {}
};

}  // namespace Ui
