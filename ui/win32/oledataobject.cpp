#include "ui/win32/oledataobject.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>

namespace Ui {

namespace {

std::wstring wideOf(const char* text, size_t size)
{
    if (size == 0)
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), wide.data(), length);
    return wide;
}

// Another program resolves a path against its own folder: the target gets it whole.
std::wstring fullPathOf(const std::wstring& path)
{
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    return full;
}

std::wstring fileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

HGLOBAL globalWith(size_t size)
{
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

FORMATETC formatOf(CLIPFORMAT format, DWORD tymed, LONG index = -1)
{
    return {format, nullptr, DVASPECT_CONTENT, index, tymed};
}

}  // namespace

bool OleDataObject::offerOf(const IDataPackage& data, Offer& offer)
{
    offer = {};
    for (uint32_t i = 0; i < data.getCount(); ++i)
    {
        const void* buffer = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        uint32_t size = data.getData(i, buffer, type);
        if (!buffer || size == 0)
            continue;
        const auto* text = static_cast<const char*>(buffer);
        // The bytes may end in the text's terminating zero.
        while (size > 0 && text[size - 1] == '\0')
            --size;
        if (type == IDataPackage::kFilePath)
        {
            const std::wstring path = wideOf(text, size);
            if (!path.empty())
                offer.files.push_back(fullPathOf(path));
        }
        else if (type == IDataPackage::kText)
        {
            if (!offer.text.empty())
                offer.text += L"\r\n";
            offer.text += wideOf(text, size);
        }
    }
    return !offer.files.empty() || !offer.text.empty();
}

OleDataObject* OleDataObject::create(const IDataPackage& data)
{
    Offer offer;
    if (!offerOf(data, offer))
        return nullptr;
    return new OleDataObject(std::move(offer));
}

OleDataObject::OleDataObject(Offer offered)
: offer(std::move(offered))
, descriptorFormat(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"FileGroupDescriptorW")))
, contentsFormat(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"FileContents")))
{
    if (!offer.files.empty())
    {
        formats.push_back(formatOf(CF_HDROP, TYMED_HGLOBAL));
        formats.push_back(formatOf(descriptorFormat, TYMED_HGLOBAL));
        formats.push_back(formatOf(contentsFormat, TYMED_HGLOBAL | TYMED_ISTREAM));
    }
    if (!offer.text.empty())
        formats.push_back(formatOf(CF_UNICODETEXT, TYMED_HGLOBAL));
}

HRESULT STDMETHODCALLTYPE OleDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject))
    {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE OleDataObject::AddRef()
{
    return ++references;
}

ULONG STDMETHODCALLTYPE OleDataObject::Release()
{
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT OleDataObject::check(const FORMATETC& format) const
{
    for (const FORMATETC& offered : formats)
    {
        if (offered.cfFormat != format.cfFormat)
            continue;
        if (format.dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        if (!(offered.tymed & format.tymed))
            return DV_E_TYMED;
        if (format.cfFormat == contentsFormat)
        {
            // One file's contents at a time; -1 (any) names the first.
            if (format.lindex < -1 || format.lindex >= static_cast<LONG>(offer.files.size()))
                return DV_E_LINDEX;
        }
        else if (format.lindex != -1 && format.lindex != 0)
            return DV_E_LINDEX;
        return S_OK;
    }
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE OleDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    *medium = {};
    if (const HRESULT result = check(*format); result != S_OK)
        return result;
    if (format->cfFormat == contentsFormat)
        return fileContents(format->lindex < 0 ? 0 : format->lindex, format->tymed, *medium);
    HGLOBAL global = format->cfFormat == CF_HDROP           ? dropFiles()
                     : format->cfFormat == descriptorFormat ? fileDescriptors()
                                                            : unicodeText();
    if (!global)
        return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = global;
    return S_OK;
}

HGLOBAL OleDataObject::dropFiles() const
{
    // The header, then each path with its terminating zero, then one more zero.
    size_t characters = 1;
    for (const std::wstring& file : offer.files)
        characters += file.size() + 1;
    HGLOBAL global = globalWith(sizeof(DROPFILES) + characters * sizeof(wchar_t));
    if (!global)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(global));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const std::wstring& file : offer.files)
    {
        std::memcpy(text, file.c_str(), (file.size() + 1) * sizeof(wchar_t));
        text += file.size() + 1;
    }
    GlobalUnlock(global);
    return global;
}

HGLOBAL OleDataObject::fileDescriptors() const
{
    const size_t count = offer.files.size();
    HGLOBAL global = globalWith(sizeof(FILEGROUPDESCRIPTORW) + (count - 1) * sizeof(FILEDESCRIPTORW));
    if (!global)
        return nullptr;
    auto* group = static_cast<FILEGROUPDESCRIPTORW*>(GlobalLock(global));
    group->cItems = static_cast<UINT>(count);
    for (size_t i = 0; i < count; ++i)
    {
        FILEDESCRIPTORW& file = group->fgd[i];
        file.dwFlags = FD_ATTRIBUTES | FD_UNICODE;
        file.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        WIN32_FILE_ATTRIBUTE_DATA about{};
        if (GetFileAttributesExW(offer.files[i].c_str(), GetFileExInfoStandard, &about))
        {
            file.dwFlags |= FD_FILESIZE | FD_WRITESTIME;
            file.nFileSizeHigh = about.nFileSizeHigh;
            file.nFileSizeLow = about.nFileSizeLow;
            file.ftLastWriteTime = about.ftLastWriteTime;
        }
        lstrcpynW(file.cFileName, fileNameOf(offer.files[i]).c_str(), MAX_PATH);
    }
    GlobalUnlock(global);
    return global;
}

HRESULT OleDataObject::fileContents(LONG index, DWORD tymed, STGMEDIUM& medium) const
{
    const std::wstring& path = offer.files[static_cast<size_t>(index)];
    if (tymed & TYMED_HGLOBAL)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return STG_E_FILENOTFOUND;
        LARGE_INTEGER size{};
        HGLOBAL global = nullptr;
        bool read = false;
        if (GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000)
        {
            const auto bytes = static_cast<DWORD>(size.QuadPart);
            global = GlobalAlloc(GMEM_MOVEABLE, bytes);
            if (global && bytes == 0)
                read = true;
            else if (global)
            {
                DWORD got = 0;
                read = ReadFile(file, GlobalLock(global), bytes, &got, nullptr) && got == bytes;
                GlobalUnlock(global);
            }
        }
        CloseHandle(file);
        if (!read)
        {
            if (global)
                GlobalFree(global);
            return STG_E_READFAULT;
        }
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = global;
        return S_OK;
    }
    IStream* stream = nullptr;
    const HRESULT opened = SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE,
                                                  FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream);
    if (FAILED(opened))
        return opened;
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    return S_OK;
}

HGLOBAL OleDataObject::unicodeText() const
{
    HGLOBAL global = globalWith((offer.text.size() + 1) * sizeof(wchar_t));
    if (!global)
        return nullptr;
    std::memcpy(GlobalLock(global), offer.text.c_str(), (offer.text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(global);
    return global;
}

HRESULT STDMETHODCALLTYPE OleDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE OleDataObject::QueryGetData(FORMATETC* format)
{
    return format ? check(*format) : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE OleDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (out)
        out->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE OleDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE OleDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
    if (!enumerator)
        return E_INVALIDARG;
    *enumerator = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
}

HRESULT STDMETHODCALLTYPE OleDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE OleDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE OleDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

}  // namespace Ui
