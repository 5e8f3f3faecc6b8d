// Arbitrary "rec-response-data" payloads: the reader must stay inside the payload, and what
// it reads must serialise back to something it reads the same way.

#include "recording/take_serialization.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy so that any read past the end is caught.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(copy, data, size);
    const Dravlin::Take take = Dravlin::deserializeTake(copy, size);
    std::free(copy);

    if (take.events.size() > size / Dravlin::kEventRecordSize)
        std::abort();
    const auto bytes = Dravlin::serializeTake(take);
    const Dravlin::Take again = Dravlin::deserializeTake(bytes.data(), bytes.size());
    if (Dravlin::serializeTake(again) != bytes)
        std::abort();
    return 0;
}
