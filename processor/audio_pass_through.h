#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Dravlin {

// Audio thread: copies every input bus to the output bus of the same index, channel by
// channel, in the block's sample size. Output channels without an input, and inputs marked
// silent or missing, are cleared and flagged silent; in-place buffers are left alone.
void passThroughAudio(Steinberg::Vst::ProcessData& data);

}  // namespace Dravlin
