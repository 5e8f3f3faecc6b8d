#pragma once

// The Windows form links cairo statically, without the DllMain that a cairo DLL runs on its
// loading and unloading: these two stand in for it. Where cairo is the system's (Linux), it is
// shared with the host and whatever else draws in the process, and neither touches it.
namespace Ui {

// Sets up cairo's locks, which cairo itself does only on its first surface or pattern: its
// font faces may be made before that (the font system's are). Called where the toolkit starts
// to draw or to load fonts, before other threads draw; again after releaseDrawingCaches.
void prepareDrawingLibraries();

// For the end of the module: empties cairo's caches of fonts, glyphs and patterns, which keep
// the faces of the bundle's fonts (with their FreeType libraries and bytes) after their last
// user, and ends its locks, so that unloading the module leaves nothing of them behind. Done
// only while no picture and no font system of the toolkit is alive, since cairo must then hold
// nothing else; answers whether it was done.
bool releaseDrawingCaches();

}  // namespace Ui
