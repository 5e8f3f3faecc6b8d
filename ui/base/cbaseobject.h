#pragma once

#include <atomic>
#include <cstdint>

namespace Ui {

// A reference-counted object: it starts with one reference, held by whoever made it, and
// deletes itself when the last one is forgotten. Its destructor, and that of every class
// derived from it, is protected: only forget() ends one, never delete or a scope.
class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&)
    : CBaseObject()
    {
    }
    CBaseObject& operator=(const CBaseObject&) { return *this; }

    void remember() { references.fetch_add(1, std::memory_order_relaxed); }
    void forget()
    {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t getNbReference() const { return references.load(std::memory_order_relaxed); }

protected:
    virtual ~CBaseObject() = default;

private:
    std::atomic<int32_t> references{1};
};

}  // namespace Ui
