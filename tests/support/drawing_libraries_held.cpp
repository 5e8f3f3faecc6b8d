// Linked into the test programs that load and unload the built module and draw nothing of
// their own. pixman, which cairo draws with, makes its tables of drawing routines each time
// it is loaded and never frees them; unloaded with the module, it would leave them to the
// leak checker at exit. These programs hold cairo, and with it pixman, loaded for their whole
// run, as a host does that draws with cairo itself.

#include <cairo.h>

namespace {

const int heldCairoVersion = cairo_version();

}  // namespace
