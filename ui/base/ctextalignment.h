#pragma once

namespace Ui {

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText,
};

}  // namespace Ui
