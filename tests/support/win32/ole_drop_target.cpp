// A drop target for the Windows drag tests: a top-level window registered for OLE drops that
// takes files by copy. It reports on standard output, a line each: "ready WINDOW", "enter
// FORMAT..." (the formats the data object lists), "position X Y" (the first move over it),
// "leave", and on a drop "drop EFFECTS" (the effects the source allows), "file PATH" for
// each CF_HDROP path, "descriptor NAME SIZE" for each virtual file, "contents HGLOBAL|ISTREAM
// SIZE MATCH" for the first one's bytes (MATCH 1 when they equal those of the file at the
// path), then "finished". Paths and names are UTF-8.
//
//   tonquil-ole-drop-target.exe --at X,Y,W,H [--reject]
// --reject answers every offer with no effect, as a window that takes nothing does.

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool rejecting = false;

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

std::string formatName(CLIPFORMAT format)
{
    if (format == CF_HDROP)
        return "CF_HDROP";
    if (format == CF_UNICODETEXT)
        return "CF_UNICODETEXT";
    wchar_t name[256];
    const int length = GetClipboardFormatNameW(format, name, 256);
    return length > 0 ? utf8(std::wstring(name, static_cast<size_t>(length))) : std::to_string(format);
}

std::vector<char> fileBytes(const std::wstring& path)
{
    std::vector<char> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    CloseHandle(file);
    return bytes;
}

class Target final : public IDropTarget
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget))
        {
            *object = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        std::string line = "enter";
        IEnumFORMATETC* formats = nullptr;
        if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats)) && formats)
        {
            FORMATETC format;
            while (formats->Next(1, &format, nullptr) == S_OK)
                line += " " + formatName(format.cfFormat);
            formats->Release();
        }
        say(line);
        moved = false;
        *effect = answer(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) override
    {
        if (!moved)
            say("position " + std::to_string(at.x) + " " + std::to_string(at.y));
        moved = true;
        *effect = answer(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        say("leave");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        say("drop " + std::to_string(*effect));
        *effect = answer(*effect);
        std::vector<std::wstring> files = droppedFiles(data);
        for (const std::wstring& file : files)
            say("file " + utf8(file));
        reportVirtualFiles(data, files);
        say("finished");
        return S_OK;
    }

private:
    static DWORD answer(DWORD allowed) { return rejecting ? DROPEFFECT_NONE : allowed & DROPEFFECT_COPY; }

    static std::vector<std::wstring> droppedFiles(IDataObject* data)
    {
        std::vector<std::wstring> files;
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium)))
            return files;
        auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i)
        {
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            files.push_back(path);
        }
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        return files;
    }

    static void reportVirtualFiles(IDataObject* data, const std::vector<std::wstring>& files)
    {
        const auto descriptor = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"FileGroupDescriptorW"));
        const auto contents = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"FileContents"));
        FORMATETC format{descriptor, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium)))
            return;
        const auto* group = static_cast<const FILEGROUPDESCRIPTORW*>(GlobalLock(medium.hGlobal));
        for (UINT i = 0; i < group->cItems; ++i)
        {
            const FILEDESCRIPTORW& file = group->fgd[i];
            const unsigned long long size =
                (static_cast<unsigned long long>(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
            say("descriptor " + utf8(file.cFileName) + " " + std::to_string(size));
        }
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);

        const std::vector<char> expected = files.empty() ? std::vector<char>() : fileBytes(files[0]);
        for (const DWORD tymed : {DWORD(TYMED_HGLOBAL), DWORD(TYMED_ISTREAM)})
        {
            FORMATETC wanted{contents, nullptr, DVASPECT_CONTENT, 0, tymed};
            STGMEDIUM got{};
            if (FAILED(data->GetData(&wanted, &got)))
            {
                say(std::string("contents ") + (tymed == TYMED_HGLOBAL ? "HGLOBAL" : "ISTREAM") + " none");
                continue;
            }
            std::vector<char> bytes;
            if (got.tymed == TYMED_HGLOBAL)
            {
                const auto* start = static_cast<const char*>(GlobalLock(got.hGlobal));
                bytes.assign(start, start + GlobalSize(got.hGlobal));
                GlobalUnlock(got.hGlobal);
            }
            else if (got.tymed == TYMED_ISTREAM)
            {
                char chunk[4096];
                ULONG read = 0;
                while (SUCCEEDED(got.pstm->Read(chunk, sizeof chunk, &read)) && read > 0)
                    bytes.insert(bytes.end(), chunk, chunk + read);
            }
            ReleaseStgMedium(&got);
            say(std::string("contents ") + (tymed == TYMED_HGLOBAL ? "HGLOBAL " : "ISTREAM ")
                + std::to_string(bytes.size()) + " " + (bytes == expected ? "1" : "0"));
        }
    }

    bool moved = false;
};

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    int x = 800, y = 100, width = 400, height = 400;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--at" && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d,%d,%d", &x, &y, &width, &height);
        else if (arg == "--reject")
            rejecting = true;
    }
    if (FAILED(OleInitialize(nullptr)))
        return 1;
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    description.lpszClassName = L"TonquilOleDropTarget";
    RegisterClassExW(&description);
    HWND window = CreateWindowExW(0, description.lpszClassName, L"drop target", WS_POPUP | WS_VISIBLE, x, y,
                                  width, height, nullptr, nullptr, description.hInstance, nullptr);
    Target target;
    if (!window || FAILED(RegisterDragDrop(window, &target)))
        return 1;
    say("ready " + std::to_string(reinterpret_cast<uintptr_t>(window)));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    RevokeDragDrop(window);
    OleUninitialize();
    return 0;
}
