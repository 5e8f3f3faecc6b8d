#include "ui/views/dragging.h"

namespace Ui {

bool CDropSource::add(const void* buffer, uint32_t size, Type type)
{
    if (!buffer && size > 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    items.push_back({std::vector<uint8_t>(bytes, bytes + size), type});
    return true;
}

uint32_t CDropSource::getDataSize(uint32_t index) const
{
    return index < items.size() ? static_cast<uint32_t>(items[index].bytes.size()) : 0;
}

IDataPackage::Type CDropSource::getDataType(uint32_t index) const
{
    return index < items.size() ? items[index].type : kError;
}

uint32_t CDropSource::getData(uint32_t index, const void*& buffer, Type& type) const
{
    if (index >= items.size())
    {
        buffer = nullptr;
        type = kError;
        return 0;
    }
    buffer = items[index].bytes.data();
    type = items[index].type;
    return static_cast<uint32_t>(items[index].bytes.size());
}

}  // namespace Ui
