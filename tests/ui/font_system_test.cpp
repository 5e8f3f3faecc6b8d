// Which font file text is drawn from: aliases, styles, names as written, families the
// folder lacks, and the folder itself, read from any path.

#include "tests/support/temp_folder.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/drawing/fontface.h"
#include "ui/drawing/fontsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace Ui::Testing {
namespace {

namespace fs = std::filesystem;

std::string fileOf(const FontSystem& fonts, const std::string& family, int32_t style)
{
    const FontFace* face = fonts.face(family, style);
    return face ? face->fileName() : std::string("(none)");
}

const std::vector<FontSystem::Alias> kEditorAliases = {{"RocketRegular", "Inter"},
                                                       {"PaperMono-Regular", "Inconsolata"},
                                                       {"sans-serif", "Inter"},
                                                       {"monospace", "Inconsolata"},
                                                       {"Vanished", "No Such Family"}};

TEST(FontSystem, FamiliesAliasesAndStylesResolveToTheBundledFiles)
{
    const auto fonts = FontSystem::get(TONQUIL_TEST_FONT_DIR, kEditorAliases);
    ASSERT_TRUE(fonts);
    struct Case
    {
        const char* family;
        int32_t style;
        const char* file;
    } cases[] = {
        {"Inter", kNormalFace, "Inter-Regular.otf"},
        {"Inter", kBoldFace, "Inter-Bold.otf"},
        // No italic Inter is bundled: the upright face of the asked-for weight.
        {"Inter", kItalicFace, "Inter-Regular.otf"},
        {"Inter", kBoldFace | kItalicFace, "Inter-Bold.otf"},
        {"RocketRegular", kNormalFace, "Inter-Regular.otf"},
        {"RocketRegular", kBoldFace, "Inter-Bold.otf"},
        {"PaperMono-Regular", kNormalFace, "Inconsolata.otf"},
        // Inconsolata has one weight, and bold mono text stays mono.
        {"PaperMono-Regular", kBoldFace, "Inconsolata.otf"},
        {"monospace", kNormalFace, "Inconsolata.otf"},
        {"sans-serif", kBoldFace, "Inter-Bold.otf"},
        // Case and blanks do not matter.
        {"INCONSOLATA", kNormalFace, "Inconsolata.otf"},
        {"papermono-regular", kNormalFace, "Inconsolata.otf"},
        {"In ter", kBoldFace, "Inter-Bold.otf"},
        // Families the folder lacks are drawn in the family sans-serif leads to.
        {"Helvetica", kNormalFace, "Inter-Regular.otf"},
        {"Helvetica", kBoldFace, "Inter-Bold.otf"},
        {"", kNormalFace, "Inter-Regular.otf"},
        {"Vanished", kNormalFace, "Inter-Regular.otf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileOf(*fonts, c.family, c.style), c.file) << c.family << " style " << c.style;

    std::vector<std::string> families = fonts->families();
    std::sort(families.begin(), families.end());
    EXPECT_EQ(families, (std::vector<std::string>{"Inconsolata", "Inter"}));
}

TEST(FontSystem, WithoutASansSerifAliasAMissingFamilyIsTheFolderFirst)
{
    const auto fonts = FontSystem::get(TONQUIL_TEST_FONT_DIR, {});
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fileOf(*fonts, "Helvetica", kNormalFace), "Inconsolata.otf");
    EXPECT_EQ(fileOf(*fonts, "Inter", kBoldFace), "Inter-Bold.otf");
}

TEST(FontSystem, SharedWhileHeldAndMadeAgainAfterwards)
{
    std::weak_ptr<FontSystem> first;
    {
        const auto a = FontSystem::get(TONQUIL_TEST_FONT_DIR, kEditorAliases);
        const auto b = FontSystem::get(TONQUIL_TEST_FONT_DIR, kEditorAliases);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, FontSystem::get(TONQUIL_TEST_FONT_DIR, {}));
        first = a;
    }
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(FontSystem::get(TONQUIL_TEST_FONT_DIR, kEditorAliases));
}

TEST(FontSystem, ReadsAFolderWhosePathHasSpacesAndLettersBeyondAscii)
{
    Dravlin::Testing::TempFolder folder("tonquil-fonts");
    // "Schriften für Tonquil ✓/sub": the files are found in subfolders too.
    const fs::path fonts = folder.path() / fs::u8path("Schriften f\xC3\xBCr Tonquil \xE2\x9C\x93") / "sub";
    fs::create_directories(fonts);
    fs::copy_file(fs::path(TONQUIL_TEST_FONT_DIR) / "Inter-Bold.otf", fonts
                                                                          / fs::u8path("\xC3\x9C"
                                                                                       "ber.OTF"));
    // Not fonts, whatever their names say.
    std::ofstream(fonts / "broken.ttf") << "not a font";
    std::ofstream(fonts / "readme.txt") << "Inter Bold";

    const auto system = FontSystem::get(folder.path().u8string(), {});
    ASSERT_TRUE(system);
    EXPECT_EQ(system->families(), std::vector<std::string>{"Inter"});
    const FontFace* face = system->face("Inter", kNormalFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->fileName(), "\xC3\x9C"
                                "ber.OTF");
    EXPECT_EQ(face->weight(), 700);
    EXPECT_FALSE(face->italic());
    EXPECT_GT(face->ascender(), 0);
    EXPECT_LT(face->descender(), 0);
}

TEST(FontSystem, AFolderWithoutFontsHasNoFaces)
{
    Dravlin::Testing::TempFolder empty("tonquil-nofonts");
    for (const std::string& folder :
         {empty.path().u8string(), (empty.path() / "missing").u8string(), std::string()})
    {
        const auto fonts = FontSystem::get(folder, kEditorAliases);
        ASSERT_TRUE(fonts) << folder;
        EXPECT_EQ(fonts->face("Inter", kNormalFace), nullptr) << folder;
        EXPECT_TRUE(fonts->families().empty()) << folder;
    }
}

}  // namespace
}  // namespace Ui::Testing
