// The packaged SDK declares IPlugView's interface id but defines it nowhere; the SDK's
// EditorView (part of every EditController) answers it, so a controller cannot link without it.

#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg {
DEF_CLASS_IID(IPlugView)
}
