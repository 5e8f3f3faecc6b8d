// Reference counts of every SDK object go through FUnknownPrivate::atomicAdd. The packaged
// SDK's Linux version adds atomically but then re-reads the counter without
// synchronisation, so two threads releasing one object at the same moment can both see 0
// and both delete it. The link wraps that function (see cmake/Vst3Sdk.cmake) with this one,
// which returns the value its own atomic add produced.

#include "pluginterfaces/base/ftypes.h"

extern "C" Steinberg::int32 __wrap__ZN9Steinberg15FUnknownPrivate9atomicAddERii(Steinberg::int32& value,
                                                                                Steinberg::int32 amount)
{
    return __atomic_add_fetch(&value, amount, __ATOMIC_ACQ_REL);
}
