#include "sdk/module_entry.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID);
extern "C" bool InitDll();
extern "C" bool ExitDll();
#else
extern "C" bool ModuleEntry(void* sharedLibraryHandle);
extern "C" bool ModuleExit();
#endif

namespace {

// The host's calls. On Windows the module has its handle from the loader, not from the host.
bool enter(void* handle)
{
#if defined(_WIN32)
    static_cast<void>(handle);
    return InitDll();
#else
    return ModuleEntry(handle);
#endif
}

bool leave()
{
#if defined(_WIN32)
    return ExitDll();
#else
    return ModuleExit();
#endif
}

TEST(ModuleEntry, NestsAndRefusesAnExitWithoutEntry)
{
    int token = 0;
#if defined(_WIN32)
    // The loader's call, which a program never gets for the code linked into it.
    DllMain(reinterpret_cast<HINSTANCE>(&token), DLL_PROCESS_ATTACH, nullptr);
#endif
    EXPECT_FALSE(leave());
    EXPECT_EQ(Steinberg::moduleHandle(), nullptr);

    EXPECT_TRUE(enter(&token));
    EXPECT_EQ(Steinberg::moduleHandle(), &token);
    EXPECT_TRUE(enter(nullptr));  // a nested entry keeps the first handle
    EXPECT_EQ(Steinberg::moduleHandle(), &token);
    EXPECT_TRUE(leave());
    EXPECT_EQ(Steinberg::moduleHandle(), &token);
    EXPECT_TRUE(leave());
    EXPECT_EQ(Steinberg::moduleHandle(), nullptr);
    EXPECT_FALSE(leave());

    // The module can be entered again after its last exit.
    EXPECT_TRUE(enter(&token));
    EXPECT_TRUE(leave());
}

}  // namespace
