#pragma once

#include "ui/base/ccolor.h"
#include "ui/drawing/cbitmap.h"
#include "ui/drawing/cfontdesc.h"

#include <cstdint>

namespace Ui {

// What views and their controller may look up in a UI description by name. The description
// keeps what it answers alive; a caller that keeps it takes a reference of its own.
class IUIDescription
{
public:
    virtual ~IUIDescription() = default;
    // Null for a name the description does not hold, or whose picture cannot be read.
    virtual CBitmap* getBitmap(const char* name) const = 0;
    // Null for a name the description does not hold.
    virtual CFontDesc* getFont(const char* name) const = 0;
    // A colour by name or as "#rrggbb[aa]".
    virtual bool getColor(const char* name, CColor& color) const = 0;
    // The control tag of a name, or -1.
    virtual int32_t getTagForName(const char* name) const = 0;
};

}  // namespace Ui
