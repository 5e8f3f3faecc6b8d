#pragma once

#include "ui/views/dragging.h"

#include <ole2.h>

#include <atomic>
#include <string>
#include <vector>

namespace Ui {

// What a drag out of a window offers to the drop target, as an OLE data object. Files go as
// CF_HDROP (their full wide paths) for targets that open files where they lie, and as virtual
// files (FileGroupDescriptorW with FileContents, the bytes read when asked, as memory or a
// stream) for targets that want the contents; text as CF_UNICODETEXT. The files are read only
// when a target asks, so each must exist before the drag starts. Any thread, as COM calls it.
class OleDataObject final : public IDataObject
{
public:
    struct Offer
    {
        std::vector<std::wstring> files;  // full paths
        std::wstring text;
    };
    // The package's file paths (UTF-8, made wide and absolute) and text; false when it holds
    // neither.
    static bool offerOf(const IDataPackage& data, Offer& offer);
    // With one reference for the caller, or null when the package holds nothing to offer.
    static OleDataObject* create(const IDataPackage& data);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDataObject
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                      DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** advises) override;

    const Offer& offered() const { return offer; }

private:
    explicit OleDataObject(Offer offer);
    ~OleDataObject() = default;

    HRESULT check(const FORMATETC& format) const;
    HGLOBAL dropFiles() const;
    HGLOBAL fileDescriptors() const;
    HRESULT fileContents(LONG index, DWORD tymed, STGMEDIUM& medium) const;
    HGLOBAL unicodeText() const;

    Offer offer;
    std::vector<FORMATETC> formats;
    CLIPFORMAT descriptorFormat;
    CLIPFORMAT contentsFormat;
    std::atomic<ULONG> references{1};
};

}  // namespace Ui
