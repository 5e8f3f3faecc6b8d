#include "controller/plugin_factory.h"

#include "controller/vendor_info.h"
#include "controller/wrenfold_controller.h"
#include "processor/plugin_ids.h"
#include "processor/wrenfold_processor.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "sdk/plugin_factory.h"
#include "tonquil_version.h"

using namespace Steinberg;

namespace Dravlin {

namespace {
constexpr const char* kPluginName = "Tonquil";
constexpr const char* kSdkVersionText = "VST 3.8.0";
}  // namespace

PFactoryInfo factoryInfo()
{
    return PFactoryInfo(kVendorName, kVendorUrl, kVendorEmail, PFactoryInfo::kUnicode);
}

const PClassInfo2& processorClassInfo()
{
    static const PClassInfo2 info(kWrenfoldProcessorUID, PClassInfo::kManyInstances, "Audio Module Class",
                                  kPluginName, Vst::kDistributable, "Instrument", "", kVersionText,
                                  kSdkVersionText);
    return info;
}

const PClassInfo2& controllerClassInfo()
{
    static const PClassInfo2 info(kWrenfoldControllerUID, PClassInfo::kManyInstances,
                                  "Component Controller Class", "TonquilController", 0, "", "", kVersionText,
                                  kSdkVersionText);
    return info;
}

}  // namespace Dravlin

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Dravlin;
    if (gPluginFactory)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    auto* factory = new CPluginFactory(factoryInfo());
    gPluginFactory = factory;
    factory->registerClass(&processorClassInfo(), WrenfoldProcessor::createInstance);
    factory->registerClass(&controllerClassInfo(), WrenfoldController::createInstance);
    return factory;
}
