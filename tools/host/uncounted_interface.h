#pragma once

// queryInterface of a host object that offers one interface besides FUnknown and keeps no
// reference count: it outlives everything it is given to, so its addRef and release count
// nothing and a query hands it out without a reference.

#include "pluginterfaces/base/funknown.h"

namespace Dravlin::Testing {

template <typename Interface>
Steinberg::tresult queryUncounted(Interface* self, const Steinberg::TUID iid, void** object)
{
    if (!object)
        return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)
        || Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid))
    {
        *object = self;
        return Steinberg::kResultOk;
    }
    *object = nullptr;
    return Steinberg::kNoInterface;
}

}  // namespace Dravlin::Testing
