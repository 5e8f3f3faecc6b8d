#pragma once

// The wine server of a prefix, for tests that run Windows programs on an X server of their
// own: the server, and the desktop process it keeps, belong to the display they started on,
// so a test ends them before it stops its display.

#include <string>

namespace Dravlin::Testing {

// Ends every wine process of the prefix and waits until the server has gone; the one in
// TONQUIL_WINESERVER, else Debian's.
void stopWineServer(const std::string& prefix);

}  // namespace Dravlin::Testing
