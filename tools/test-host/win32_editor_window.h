#pragma once

// The test host's editor window on Windows: a top-level window of the host's own class, sized
// so that its inside is the editor's size, and the editor attached into it with "HWND".

#include "tools/test-host/editor_window.h"

#include <windows.h>

namespace Dravlin::TestHost {

class Win32EditorWindow : public EditorWindow
{
public:
    Win32EditorWindow() = default;
    ~Win32EditorWindow() override;

    HWND window() const { return topLevel; }
    // The editor's own window inside it, or null while no editor is open.
    HWND editorWindow() const;

protected:
    Steinberg::FIDString platformType() const override { return Steinberg::kPlatformTypeHWND; }
    bool makeRoom(int width, int height) override;
    void* parentHandle() const override { return topLevel; }

private:
    HWND topLevel = nullptr;
};

}  // namespace Dravlin::TestHost
