// The views of the UI description wired into the controller while the editor builds them,
// and forgotten when they go.

#include "controller/wrenfold_controller.h"

namespace Dravlin {

Ui::CView* WrenfoldController::createCustomView(const char*, const Ui::UIAttributes&, const Ui::IUIDescription*,
                                                Ui::VST3Editor*)
{
    return nullptr;
}

Ui::CView* WrenfoldController::verifyView(Ui::CView* view, const Ui::UIAttributes&, const Ui::IUIDescription*,
                                          Ui::VST3Editor*)
{
    return view;
}

void WrenfoldController::viewRemoved(Ui::CView*)
{
}

}  // namespace Dravlin
