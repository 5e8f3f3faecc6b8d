// What the controller asks of the processor.

#include "controller/wrenfold_controller.h"
#include "processor/plugin_ids.h"

#include "pluginterfaces/vst/ivstmessage.h"

using namespace Steinberg;

namespace Dravlin {

void WrenfoldController::requestTake(const TakeSummary& summary)
{
    IPtr<Vst::IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(kMsgRecRequest);
    if (Vst::IAttributeList* attributes = message->getAttributes())
        attributes->setInt(kAttrStartTime, summary.startTime);
    sendMessage(message);
}

void WrenfoldController::requestSaveTake(const TakeSummary& summary, std::string path)
{
    IPtr<Vst::IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(kMsgSummarySave);
    if (Vst::IAttributeList* attributes = message->getAttributes())
    {
        attributes->setInt(kAttrStartTime, summary.startTime);
        attributes->setBinary(kAttrFileLocation, path.data(), static_cast<uint32>(path.size()));
    }
    sendMessage(message);
}

}  // namespace Dravlin
