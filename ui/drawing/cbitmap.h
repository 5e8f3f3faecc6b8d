#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/crect.h"
#include "ui/base/sharedpointer.h"

#include <cstdint>
#include <string>
#include <vector>

struct _cairo_surface;

namespace Ui {

class CDrawContext;

// A picture whose size is in points, held at one or more resolutions; drawing picks the
// sharpest one the context's scale factor needs. A resolution is decoded when it is first
// drawn, so an editor pays only for the pictures it shows at the scale it shows them.
class CBitmap : public CBaseObject
{
public:
    struct File
    {
        double scale;  // pixels per point of the file's picture
        std::string path;
    };

    // Reads every PNG of the list whose header reads; the first one sets the size in points.
    // Null when none does. A file whose pixels turn out not to decode draws nothing.
    static SharedPointer<CBitmap> loadPng(const std::vector<File>& files);

    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }

    // Draws the picture into rect, starting at offset within the picture, cut to rect.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.f);

    // The resolution drawing at scaleFactor uses: the smallest at or above it, else the largest.
    double resolutionFor(double scaleFactor) const;
    size_t resolutionCount() const { return variants.size(); }

    // How many pictures are alive, in any thread.
    static size_t liveCount();

protected:
    ~CBitmap() override;

private:
    struct Variant
    {
        double scale;
        std::vector<uint8_t> png;  // until decoded
        _cairo_surface* surface = nullptr;
    };

    CBitmap();
    const Variant* variantFor(double scaleFactor) const;
    // The variant's pixels, decoded now if they were not yet; null when they cannot be.
    static _cairo_surface* decoded(Variant& variant);

    std::vector<Variant> variants;  // ascending scale
    CCoord width = 0;
    CCoord height = 0;
};

}  // namespace Ui
