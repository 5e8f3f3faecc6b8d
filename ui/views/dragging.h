#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/cpoint.h"
#include "ui/base/sharedpointer.h"
#include "ui/drawing/cbitmap.h"

#include <cstdint>
#include <vector>

namespace Ui {

// What a drag carries: one or more items, each with its bytes and their kind.
class IDataPackage : public CBaseObject
{
public:
    enum Type : int32_t
    {
        kFilePath = 0,  // UTF-8 path with its terminating zero
        kText,          // UTF-8 text
        kBinary,
        kError = -1,
    };

    virtual uint32_t getCount() const = 0;
    virtual uint32_t getDataSize(uint32_t index) const = 0;
    virtual Type getDataType(uint32_t index) const = 0;
    // Points buffer at the item's bytes (owned by the package) and answers their size.
    virtual uint32_t getData(uint32_t index, const void*& buffer, Type& type) const = 0;

protected:
    ~IDataPackage() override = default;
};

class CDropSource : public IDataPackage
{
public:
    CDropSource() = default;
    CDropSource(const void* buffer, uint32_t size, Type type) { add(buffer, size, type); }

    bool add(const void* buffer, uint32_t size, Type type);

    uint32_t getCount() const override { return static_cast<uint32_t>(items.size()); }
    uint32_t getDataSize(uint32_t index) const override;
    Type getDataType(uint32_t index) const override;
    uint32_t getData(uint32_t index, const void*& buffer, Type& type) const override;

protected:
    ~CDropSource() override = default;

private:
    struct Item
    {
        std::vector<uint8_t> bytes;
        Type type;
    };
    std::vector<Item> items;
};

enum class DragOperation
{
    Copy,
    Move,
    None,
};

// Told how a drag that a view started went on.
class IDragCallback : public CBaseObject
{
public:
    virtual void dragEnded(DragOperation result) = 0;

protected:
    ~IDragCallback() override = default;
};

struct DragDescription
{
    SharedPointer<IDataPackage> data;
    CPoint bitmapOffset;  // where the image's top left lies relative to the pointer
    SharedPointer<CBitmap> bitmap;

    explicit DragDescription(const SharedPointer<IDataPackage>& data, const CPoint& bitmapOffset = CPoint(),
                             const SharedPointer<CBitmap>& bitmap = nullptr)
    : data(data)
    , bitmapOffset(bitmapOffset)
    , bitmap(bitmap)
    {
    }
};

}  // namespace Ui
