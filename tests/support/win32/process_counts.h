#pragma once

// What a Windows process holds that an editor could leave behind, counted the ways the
// system (and wine) allow.

#include <windows.h>

#include <string>

namespace Dravlin::Testing {

// GDI objects of this process: GetGuiResources where the system answers it; wine answers 0,
// and there the process's GDI handle table (the PEB's) is counted instead.
long long gdiObjectCount();
// USER objects by GetGuiResources (0 where the system does not count them).
long long userObjectCount();
// Windows of this process: top-level, their children, and message-only windows.
long long processWindowCount();
// Whether a window class of that name is registered for the module.
bool windowClassRegistered(HINSTANCE module, const std::wstring& name);

}  // namespace Dravlin::Testing
