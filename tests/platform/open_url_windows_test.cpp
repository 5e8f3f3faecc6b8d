#include "platform/open_url.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path thisProgram()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OpenUrl, FalseWhenTheSystemCannotOpenIt)
{
    Testing::TempFolder folder("tonquil-open-url");
    EXPECT_FALSE(openUrl((folder.path() / "missing.exe").u8string()));
    EXPECT_FALSE(openUrl((folder.path() / "missing" / "page.html").u8string()));
    EXPECT_FALSE(openUrl(""));
    EXPECT_FALSE(openUrlStartedReapers());
}

// A program stands in for the browser: the system opens it as it would open an address,
// without waiting for it.
TEST(OpenUrl, HandsTheTargetToTheSystemToOpen)
{
    Testing::TempFolder folder("tonquil-open-url");
    const fs::path program = folder.path() / "marker.exe";
    fs::copy_file(thisProgram().parent_path() / TONQUIL_OPEN_URL_MARKER, program);
    const fs::path marker = folder.path() / "marker.exe.opened";

    ASSERT_TRUE(openUrl(program.u8string()));
    std::string text;
    for (auto waited = 0ms; waited < 10s && text != "opened\n"; waited += 20ms)
    {
        std::this_thread::sleep_for(20ms);
        text = contents(marker);
    }
    EXPECT_EQ(text, "opened\n");
    EXPECT_FALSE(openUrlStartedReapers());

    // The folder goes once the program has ended and let go of its file.
    std::error_code busy;
    for (auto waited = 0ms; waited < 10s && !fs::remove(program, busy) && busy; waited += 20ms)
        std::this_thread::sleep_for(20ms);
}

}  // namespace
}  // namespace Dravlin::Platform
