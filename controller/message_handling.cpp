// What the processor tells the controller, and the take list that follows it.

#include "controller/wrenfold_controller.h"

using namespace Steinberg;

namespace Dravlin {

tresult PLUGIN_API WrenfoldController::notify(Vst::IMessage* message)
{
    return ComponentBase::notify(message);
}

void WrenfoldController::requestTake(const TakeSummary&)
{
}

void WrenfoldController::rebuildSummaryRows()
{
}

void WrenfoldController::showTakeInTable()
{
}

void WrenfoldController::selectSummary(const TakeSummary& summary)
{
    selectedSummary = summary;
    requestTake(summary);
}

void WrenfoldController::requestSaveTake(const TakeSummary&, std::string)
{
}

}  // namespace Dravlin
