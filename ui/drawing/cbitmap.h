#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/crect.h"
#include "ui/base/sharedpointer.h"

#include <string>
#include <vector>

struct _cairo_surface;

namespace Ui {

class CDrawContext;

// A picture whose size is in points, held at one or more resolutions; drawing picks the
// sharpest one the context's scale factor needs.
class CBitmap : public CBaseObject
{
public:
    struct File
    {
        double scale;  // pixels per point of the file's picture
        std::string path;
    };

    // Loads every readable PNG of the list; the first one that loads sets the size in points.
    // Null when none loads.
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
        _cairo_surface* surface;
    };

    CBitmap();
    const Variant* variantFor(double scaleFactor) const;

    std::vector<Variant> variants;  // ascending scale
    CCoord width = 0;
    CCoord height = 0;
};

}  // namespace Ui
