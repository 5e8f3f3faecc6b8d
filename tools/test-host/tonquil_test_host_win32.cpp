// A small Windows VST 3 host for Tonquil: loads the bundle's Windows module, makes and
// connects both components, opens the editor in a top-level window with "HWND", and plays a
// generated chord pattern through the processor on an audio thread at real time with the
// transport rolling. For watching the editor under wine or on Windows, and the harness of the
// Windows window tests.
//
// Its options are host_options.h's, its command mode command_mode.h's; lines it writes end
// with CR LF, as a Windows program's do. "ready" names the editor's window (as a number) and
// its size; "window" answers the editor's window, where its inside lies on the screen, its
// size, the top-level window's children, the audio blocks played, and the process's GDI
// objects, USER objects and windows, and whether the editor's window class is registered;
// "cycle N" answers those three counts and the timers that fired for no window, before and
// after, and whether the class is still registered. The host does not initialise OLE itself:
// the editor's window holds it while open.

#include "tools/host/plugin_instance.h"
#include "tests/support/win32/process_counts.h"
#include "tools/test-host/audio_thread.h"
#include "tools/test-host/command_mode.h"
#include "tools/test-host/host_options.h"
#include "tools/test-host/win32_editor_window.h"

#include <cairo.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace Dravlin;
using namespace Dravlin::TestHost;
using Dravlin::Testing::gdiObjectCount;
using Dravlin::Testing::processWindowCount;
using Dravlin::Testing::userObjectCount;
using Dravlin::Testing::windowClassRegistered;

namespace {

constexpr UINT kInputMessage = WM_APP + 1;  // lParam: a std::string of input, or null at its end

std::string number(long long value)
{
    return std::to_string(value);
}

// The picture of a window's inside as the system has it, written as a PNG file.
bool writeWindowPng(HWND window, const std::string& path)
{
    RECT client{};
    if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    const int width = client.right, height = client.bottom;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(image);
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    bool copied = false;
    if (section && source && memory)
    {
        HGDIOBJ previous = SelectObject(memory, section);
        copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
        GdiFlush();
        SelectObject(memory, previous);
    }
    if (copied)
    {
        cairo_surface_flush(image);
        auto* target = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int row = 0; row < height; ++row)
            CopyMemory(target + row * stride, static_cast<const char*>(bits) + row * width * 4,
                       static_cast<size_t>(width) * 4);
        cairo_surface_mark_dirty(image);
    }
    if (memory)
        DeleteDC(memory);
    if (source)
        ReleaseDC(window, source);
    if (section)
        DeleteObject(section);
    const bool written = copied && cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return written;
}

class Host : public HostSession
{
public:
    Host(const HostOptions& options, PluginInstance& instance)
    : options(options)
    , instance(instance)
    , commands(*this, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    })
    {
    }
    ~Host() override
    {
        window.close();
        if (input)
            DestroyWindow(input);
    }

    int run()
    {
        if (!openEditor())
        {
            std::fprintf(stderr, "cannot open the editor: %s\n", window.problem().c_str());
            return 1;
        }
        if (options.width > 0)
            window.resize(options.width, options.height);
        if (options.commands)
        {
            if (!startInput())
                return 1;
            std::printf("ready %llu %s\n",
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window.editorWindow())),
                        editorSize().c_str());
            std::fflush(stdout);
        }
        const auto end = std::chrono::steady_clock::now()
                         + std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::duration<double>(options.seconds));
        while (!quitting && !commands.quitting()
               && (options.seconds <= 0 || std::chrono::steady_clock::now() < end))
            runFor(std::chrono::milliseconds(50));
        int status = 0;
        if (!options.screenshot.empty() && !screenshot(options.screenshot))
            status = 1;
        window.close();
        return status;
    }

    // HostSession
    bool openEditor() override
    {
        if (!window.open(instance.controller(), options.scale))
            return false;
        // What to ask the system about the editor's window class once it has closed.
        if (HWND editor = window.editorWindow())
        {
            wchar_t name[256];
            if (GetClassNameW(editor, name, 256) > 0)
                editorClass = name;
            editorModule = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(editor, GWLP_HINSTANCE));
        }
        return true;
    }
    void closeEditor() override { window.close(); }
    bool isEditorOpen() const override { return window.isOpen(); }
    std::string problem() const override { return window.problem(); }
    std::string editorSize() const override { return number(window.width()) + "x" + number(window.height()); }
    bool resizeEditor(int width, int height) override { return window.resize(width, height); }
    bool setContentScale(double scale) override { return window.setContentScale(scale); }
    bool screenshot(const std::string& path) override
    {
        runFor(std::chrono::milliseconds(150));
        return writeWindowPng(window.editorWindow(), path);
    }
    void runFor(std::chrono::milliseconds duration) override
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        for (;;)
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                if (message.message == WM_QUIT)
                    quitting = true;
                // A timer without a window is nobody's here: an editor left it behind.
                if (message.message == WM_TIMER && !message.hwnd)
                    ++strayTimers;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || quitting)
                return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
        }
    }
    void stopPlaying() override
    {
        if (audio)
            audio->stop();
    }
    std::string describeWindow() override
    {
        HWND editor = window.editorWindow();
        POINT origin{0, 0};
        RECT client{};
        if (editor)
        {
            ClientToScreen(editor, &origin);
            GetClientRect(editor, &client);
        }
        long long children = 0;
        for (HWND child = GetWindow(window.window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            ++children;
        return number(static_cast<long long>(reinterpret_cast<uintptr_t>(editor))) + " " + number(origin.x)
               + " " + number(origin.y) + " " + number(client.right) + "x" + number(client.bottom)
               + " children " + number(children) + " blocks "
               + number(audio ? static_cast<long long>(audio->blocks()) : 0) + " gdi "
               + number(gdiObjectCount()) + " user " + number(userObjectCount()) + " windows "
               + number(processWindowCount()) + " class "
               + number(windowClassRegistered(editorModule, editorClass));
    }
    std::vector<long long> leftovers() override
    {
        return {gdiObjectCount(), userObjectCount(), processWindowCount(), strayTimers};
    }
    std::string reportLeftovers(const std::vector<long long>& before,
                                const std::vector<long long>& after) override
    {
        const char* names[] = {"gdi", "user", "windows", "timers"};
        std::string text;
        for (size_t i = 0; i < before.size(); ++i)
            text += std::string(i ? " " : "") + names[i] + " " + number(before[i]) + " " + number(after[i]);
        return text + " class " + number(windowClassRegistered(editorModule, editorClass));
    }

    AudioThread* audio = nullptr;

private:
    static LRESULT CALLBACK inputProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != kInputMessage)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        auto* self = reinterpret_cast<Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        auto* text = reinterpret_cast<std::string*>(lParam);
        if (self && text)
            self->commands.receive(text->data(), text->size());
        else if (self)
            self->commands.inputEnded();
        delete text;
        return 0;
    }

    // The commands arrive on a thread of their own, which hands them to the UI thread through
    // a message-only window.
    bool startInput()
    {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = inputProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"TonquilTestHostInput";
        RegisterClassExW(&description);
        input = CreateWindowExW(0, description.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                description.hInstance, nullptr);
        if (!input)
            return false;
        SetWindowLongPtrW(input, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        std::thread([target = input] {
            HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0)
                PostMessageW(target, kInputMessage, 0,
                             reinterpret_cast<LPARAM>(new std::string(buffer, got)));
            PostMessageW(target, kInputMessage, 0, 0);
        }).detach();
        return true;
    }

    const HostOptions& options;
    PluginInstance& instance;
    Win32EditorWindow window;
    CommandMode commands;
    HWND input = nullptr;
    std::wstring editorClass;
    HINSTANCE editorModule = nullptr;
    long long strayTimers = 0;
    bool quitting = false;
};

}  // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    options.plugin = TONQUIL_PLUGIN_PATH;
    if (!parseHostOptions(argc, argv, options))
    {
        std::fputs(hostUsage(), stderr);
        return 2;
    }
    int status = 0;
    {
        PluginInstance instance(options.plugin);
        if (!instance.ok())
        {
            std::fprintf(stderr, "%s\n", instance.problem().c_str());
            return 1;
        }
        AudioThread audio(instance);
        {
            Host host(options, instance);
            if (options.audio)
            {
                audio.start();
                host.audio = &audio;
            }
            status = host.run();
        }
        audio.stop();
    }
    // The module is unloaded now: whatever of it were left in the system (a window, a timer)
    // would be called into code that is gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (std::chrono::steady_clock::now() < end)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    return status;
}
