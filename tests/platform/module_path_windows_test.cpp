#include "platform/module_path.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;

fs::path thisProgram()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

template <typename Function>
Function exported(HMODULE module, const char* name)
{
    // Through void (*)(): the one function type that converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(ModulePath, TheProgramsOwnFileWithForwardSlashes)
{
    const std::string path = modulePath();
    EXPECT_EQ(path, withForwardSlashes(thisProgram().u8string()));
    EXPECT_EQ(path.find('\\'), std::string::npos);
    EXPECT_EQ(fs::u8path(path).filename(), thisProgram().filename());
}

// The plug-in's case: the code sits in a DLL, here in a folder whose name needs UTF-16.
class ModuleInADll : public testing::Test
{
protected:
    void SetUp() override
    {
        std::error_code ignored;
        fs::remove_all(base, ignored);
        fs::create_directories(folder);
        fs::copy_file(thisProgram().parent_path() / TONQUIL_MODULE_PATH_PROBE, dll);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    // Named after the test: a DLL kept loaded cannot be deleted before the process ends,
    // so the next run removes what this one left.
    const fs::path base =
        fs::temp_directory_path()
        / ("tonquil-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    const fs::path folder = base / fs::u8path("Plug-ins \xE2\x99\xAB \xC3\x9C");  // "Plug-ins ♫ Ü"
    const fs::path dll = folder / "probe.vst3";
};

TEST_F(ModuleInADll, ItsPathIsTheDllsAndItStaysLoadedWhenKept)
{
    HMODULE module = LoadLibraryW(dll.c_str());
    ASSERT_NE(module, nullptr);
    const auto probeModulePath = exported<int (*)(char*, int)>(module, "probeModulePath");
    const auto probeKeepLoaded = exported<void (*)()>(module, "probeKeepLoaded");
    ASSERT_NE(probeModulePath, nullptr);
    ASSERT_NE(probeKeepLoaded, nullptr);

    std::string path(MAX_PATH * 3, '\0');
    path.resize(static_cast<size_t>(probeModulePath(path.data(), static_cast<int>(path.size()))));
    EXPECT_EQ(path, withForwardSlashes(dll.u8string()));

    probeKeepLoaded();
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(dll.c_str()), module);
}

TEST_F(ModuleInADll, UnloadsWhenNotKept)
{
    HMODULE module = LoadLibraryW(dll.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(dll.c_str()), nullptr);
}

}  // namespace
}  // namespace Dravlin::Platform
