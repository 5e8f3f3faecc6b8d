#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace Pictures {

// One picture of the editor. `draw` works in points on a transparent canvas of width × height
// points; the caller scales the canvas to the pixel density it writes.
struct Picture
{
    std::string name;
    int width;
    int height;
    std::function<void(cairo_t*)> draw;
};

std::vector<Picture> smallKeyboardPictures();
std::vector<Picture> bigKeyboardPictures();
std::vector<Picture> midiIconPictures();

}  // namespace Pictures
