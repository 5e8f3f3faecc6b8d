#pragma once

#include "ui/views/cview.h"

#include <functional>
#include <utility>

namespace Ui::Testing {

// A view that draws whatever the test asks of it, in its own rectangle.
class SketchView : public CView
{
public:
    SketchView(const CRect& size, std::function<void(CDrawContext*)> sketch)
    : CView(size)
    , sketch(std::move(sketch))
    {
    }
    void draw(CDrawContext* context) override { sketch(context); }

protected:
    ~SketchView() override = default;

private:
    std::function<void(CDrawContext*)> sketch;
};

}  // namespace Ui::Testing
