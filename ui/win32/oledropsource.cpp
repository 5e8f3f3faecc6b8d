/*
 * Answers the system's drag loop by comparing the buttons now held with the one that began the
 * drag, and deletes itself when its last reference goes.
 */
#include "ui/win32/oledropsource.h"

namespace Ui {

namespace {

// Shift and Control share the key state but stay out of this mask, so holding them cancels
// nothing.
constexpr DWORD kMouseButtons = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON | MK_XBUTTON1 | MK_XBUTTON2;

}  // namespace

HRESULT STDMETHODCALLTYPE OleDropSource::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource))
    {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE OleDropSource::AddRef()
{
    return ++references;
}

ULONG STDMETHODCALLTYPE OleDropSource::Release()
{
    // Kept in a local because references no longer exists after the delete.
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE OleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Tested before the release: if button is MK_LBUTTON and keyState holds only MK_RBUTTON, the
    // drag cancels instead of dropping.
    if (escapePressed || (keyState & kMouseButtons & ~button))
        return DRAGDROP_S_CANCEL;
    if (!(keyState & button))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleDropSource::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

}  // namespace Ui
