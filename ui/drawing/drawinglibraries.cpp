#include "ui/drawing/drawinglibraries.h"

#include "ui/drawing/cbitmap.h"
#include "ui/drawing/fontsystem.h"

#include <cairo.h>

namespace Ui {

void prepareDrawingLibraries()
{
#if defined(_WIN32)
    // Making a surface is what sets the locks up; they stay once set up.
    cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
#endif
}

bool releaseDrawingCaches()
{
#if defined(_WIN32)
    if (CBitmap::liveCount() != 0 || FontSystem::anyAlive())
        return false;
    // The font faces it lets go of end their own FreeType libraries (see FontFace).
    cairo_debug_reset_static_data();
    return true;
#else
    return false;
#endif
}

}  // namespace Ui
