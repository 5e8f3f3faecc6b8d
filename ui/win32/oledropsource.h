#pragma once

#include <ole2.h>

#include <atomic>

namespace Ui {

// The source's side of the system's drag loop: the drag drops when the button that started
// it is released and is cancelled by Escape or a press of another button; the system shows
// its own cursors.
class OleDropSource final : public IDropSource
{
public:
    // With one reference for the caller. button is the key state flag of the button held
    // (MK_LBUTTON, MK_MBUTTON, MK_RBUTTON, MK_XBUTTON1 or MK_XBUTTON2).
    static OleDropSource* create(DWORD button) { return new OleDropSource(button); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDropSource
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    explicit OleDropSource(DWORD button)
    : button(button)
    {
    }
    ~OleDropSource() = default;

    DWORD button;
    std::atomic<ULONG> references{1};
};

}  // namespace Ui
