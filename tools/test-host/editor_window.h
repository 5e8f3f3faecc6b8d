#pragma once

// The test host's editor window, the part every system shares: the IPlugFrame that the
// editor asks for sizes, and the editor's IPlugView created, sized and attached into a
// top-level window of the system's own, which a subclass makes.

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

namespace Dravlin::TestHost {

class EditorWindow : public Steinberg::IPlugFrame
{
public:
    virtual ~EditorWindow() = default;

    // Creates the controller's editor, sizes the window for it and attaches it; false with
    // problem() set when any step fails.
    bool open(Steinberg::Vst::IEditController* controller, double contentScale);
    // Removes and releases the editor; the top-level window stays.
    void close();
    bool isOpen() const { return view != nullptr; }

    // What the host does when the user drags the window's edge: the editor corrects the
    // size, then gets it.
    bool resize(int width, int height);
    bool setContentScale(double scale);

    Steinberg::IPlugView* plugView() const { return view; }
    // The editor's size as the host knows it.
    int width() const { return size.getWidth(); }
    int height() const { return size.getHeight(); }
    const std::string& problem() const { return failure; }

    // IPlugFrame
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

protected:
    // The system's part: the platform type the editor is attached with, a top-level window
    // whose inside is width × height (made on first use, resized after), and its handle.
    virtual Steinberg::FIDString platformType() const = 0;
    virtual bool makeRoom(int width, int height) = 0;
    virtual void* parentHandle() const = 0;

private:
    void applySize(const Steinberg::ViewRect& rect);

    Steinberg::IPlugView* view = nullptr;
    Steinberg::ViewRect size;
    std::string failure;
};

}  // namespace Dravlin::TestHost
