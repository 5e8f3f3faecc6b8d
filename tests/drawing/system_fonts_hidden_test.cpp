// Wine shows the fonts of the Linux system to Windows programs; the Windows tests run with them
// hidden (tests/CMakeLists.txt), so that text drawn there can only come from the bundle's own
// font files. The families the bundle carries are installed on the Linux side too: here the
// system does not offer them, until the program adds one of the bundle's files itself.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace Dravlin {
namespace {

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool systemHasFamily(const std::wstring& family)
{
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    family.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

TEST(SystemFonts, TheBundledFamiliesAreNotTheSystemsUnderWine)
{
    for (const wchar_t* family : {L"Inter", L"Inconsolata", L"DejaVu Sans"})
        EXPECT_FALSE(systemHasFamily(family)) << "the system offers a font of the Linux side";

    // The same question finds a family once it is there.
    const std::wstring file =
        std::filesystem::u8path(TONQUIL_RESOURCES_DIR "/fonts/Inter-Regular.otf").wstring();
    ASSERT_GT(AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_TRUE(systemHasFamily(L"Inter"));
    RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
}

}  // namespace
}  // namespace Dravlin
