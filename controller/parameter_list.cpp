#include "controller/parameter_list.h"

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

constexpr int32 kHiddenFlags = ParameterInfo::kCanAutomate | ParameterInfo::kIsHidden;

const RangeParameterDescription kMainModeDescription = {
    static_cast<int32_t>(kParamMainMode), STR16("Main Mode"), 0.0f, 2.0f, 0.0f, 2.0f, 0,
};

// The titles are plain ASCII, so widening byte by byte is exact.
void addHiddenParameter(ParameterContainer& parameters, const std::string& title, ParamID id,
                        ParamValue defaultNormalized)
{
    const std::basic_string<TChar> wide(title.begin(), title.end());
    parameters.addParameter(
        new Parameter(wide.c_str(), id, nullptr, defaultNormalized, 0, kHiddenFlags, kRootUnitId));
}

}  // namespace

Parameter* addRangeParameter(ParameterContainer& parameters, const RangeParameterDescription& description)
{
    const int32 flags = description.readOnly ? ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden
                                             : ParameterInfo::kCanAutomate;
    auto* parameter =
        new RangeParameter(description.title, static_cast<ParamID>(description.id), nullptr,
                           description.minPlain, description.maxPlain, description.defaultPlain,
                           static_cast<int32>(description.stepCount), flags, kRootUnitId, nullptr);
    return parameters.addParameter(parameter);
}

void declareControllerParameters(ParameterContainer& parameters)
{
    parameters.init(kControllerParameterCount);

    parameters.addParameter(new Parameter(STR16("Bypass"), kParamBypass, nullptr, 0.0, 1,
                                          ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass,
                                          kRootUnitId));
    addRangeParameter(parameters, kMainModeDescription);

    for (int32_t channel = 0; channel < kMidiMapChannelCount; ++channel)
    {
        const std::string prefix = "Ch " + std::to_string(channel + 1);
        const ParamID base = kParamMidiMapBase + static_cast<ParamID>(kMidiMapChannelStride * channel);
        for (int32_t controller = 0; controller < kMidiMapPitchBend; ++controller)
            addHiddenParameter(parameters, prefix + " CC " + std::to_string(controller), base + controller,
                               0.0);
        // Pitch bend rests in the middle of its range.
        addHiddenParameter(parameters, prefix + " Pitch Bend", base + kMidiMapPitchBend, 0.5);
        addHiddenParameter(parameters, prefix + " Aftertouch", base + kMidiMapChannelPressure, 0.0);
        addHiddenParameter(parameters, prefix + " Program Change", base + kMidiMapProgramChange, 0.0);
    }
}

}  // namespace Dravlin
