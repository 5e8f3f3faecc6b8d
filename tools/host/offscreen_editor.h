#pragma once

// A host's side of an editor opened offscreen: the IPlugView attached to an image that the
// test reads pixel by pixel, clicks into and pumps as a run loop would.

#include "ui/offscreen/offscreenwindow.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin::Testing {

struct Rgba
{
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const Rgba& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

class OffscreenEditor
{
public:
    // Takes over the caller's reference on the view.
    explicit OffscreenEditor(Steinberg::IPlugView* view);
    ~OffscreenEditor();
    OffscreenEditor(const OffscreenEditor&) = delete;
    OffscreenEditor& operator=(const OffscreenEditor&) = delete;

    Steinberg::IPlugView* view() const { return plugView; }
    Steinberg::tresult attach();
    Steinberg::tresult remove();
    bool isAttached() const { return window.window != nullptr; }

    // Runs the UI thread's tasks; the number run.
    int32_t idle();
    // Draws what is invalid and reads the picture; the number of rectangles drawn, or -1.
    int32_t render();
    int32_t width() const { return pictureWidth; }
    int32_t height() const { return pictureHeight; }
    Rgba pixel(int32_t x, int32_t y) const;
    bool writePng(const std::string& path) const;

    // A press and release at a pixel position.
    void click(double x, double y, uint32_t buttons = UiOffscreenLeftButton);
    int32_t mouseDown(double x, double y, uint32_t buttons = UiOffscreenLeftButton);
    int32_t mouseUp(double x, double y, uint32_t buttons = UiOffscreenLeftButton);
    // distance > 0 scrolls up.
    int32_t wheel(double x, double y, float distance);

    // What views handed to the drag so far: type and bytes.
    struct Drag
    {
        int32_t type;
        std::vector<uint8_t> bytes;
        bool fileExisted;  // for a file path: whether the file was there as the drag began
    };
    const std::vector<Drag>& drags() const { return startedDrags; }

private:
    static int startDrag(void* host, int32_t type, const void* data, uint32_t size);

    Steinberg::IPlugView* plugView;
    UiOffscreenWindow window{};
    std::vector<uint32_t> pixels;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    std::vector<Drag> startedDrags;
};

}  // namespace Dravlin::Testing
