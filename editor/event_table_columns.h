#pragma once

#include "ui/base/ccolor.h"
#include "ui/base/cpoint.h"

#include <cstdint>

namespace Dravlin {

// The event table's fixed layout, in points at zoom 1, and its text colours. The table
// paints no backgrounds or lines of its own: the browser's background shows through.
struct EventTableColumn
{
    const char* title;
    Ui::CCoord width;
};

constexpr int32_t kEventTableColumnCount = 5;
constexpr EventTableColumn kEventTableColumns[kEventTableColumnCount] = {
    {"TIME", 100}, {"TYPE", 90}, {"CHANNEL", 70}, {"NOTE", 70}, {"VELOCITY", 70},
};
// Also the width of any column beyond the table's own, and every column's minimum.
constexpr Ui::CCoord kEventTableNarrowWidth = 70;
constexpr Ui::CCoord kEventTableRowHeight = 24;

constexpr Ui::CColor kEventTableHeaderColour(0, 206, 255, 255);
constexpr Ui::CColor kEventTableCellColour(191, 191, 191, 255);

// The title of a column, "" beyond the table's.
inline const char* eventTableColumnTitle(int32_t column)
{
    return column >= 0 && column < kEventTableColumnCount ? kEventTableColumns[column].title : "";
}

inline Ui::CCoord eventTableColumnWidth(int32_t column)
{
    return column >= 0 && column < kEventTableColumnCount ? kEventTableColumns[column].width
                                                          : kEventTableNarrowWidth;
}

}  // namespace Dravlin
