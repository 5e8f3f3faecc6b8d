#pragma once

namespace Ui {

enum CMouseEventResult
{
    kMouseEventNotHandled = 0,
    kMouseEventHandled,
    kMouseEventNotImplemented,
    // The press was taken; the view wants no moved or up events for it.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

}  // namespace Ui
