// The settings page: its texts, its buttons and the update check.

#include "controller/wrenfold_controller.h"

namespace Dravlin {

void WrenfoldController::refreshSettingsPage()
{
}

void WrenfoldController::valueChanged(Ui::CControl*)
{
}

void WrenfoldController::checkForUpdate()
{
}

}  // namespace Dravlin
