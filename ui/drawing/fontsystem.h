#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;

namespace Ui {

class FontFace;

// The fonts that text is drawn with: the faces of the font files of one folder, opened by a
// FreeType library of its own, and family names mapped onto the families those files hold.
// Nothing of the system's own fonts or font configuration is used or touched.
class FontSystem
{
public:
    struct Alias
    {
        std::string family;  // the name drawing asks for
        std::string target;  // the family it is drawn in
    };

    // The font system for a folder (a UTF-8 path) and its aliases, shared by everyone who
    // asks for the same while one of them holds it; the last to let go ends its faces and its
    // library. Null when FreeType cannot be started. A folder without fonts gives a system
    // without faces, in which no text is drawn.
    static std::shared_ptr<FontSystem> get(const std::string& fontDirectory,
                                           const std::vector<Alias>& aliases);

    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;
    ~FontSystem();

    // The face text in this family and style (kBoldFace, kItalicFace) is drawn in: an alias
    // leads to its target family, and within a family the face of the nearest slant and
    // weight is taken. A family the folder lacks is drawn in the family "sans-serif" leads
    // to, or else in the folder's first. Null only when the folder holds no font. Names are
    // compared without regard to case or blanks. Any thread.
    const FontFace* face(const std::string& family, int32_t style) const;

    // The families the folder's faces answer to (for tests and diagnostics).
    std::vector<std::string> families() const;

    // Whether anyone holds a font system, in any thread.
    static bool anyAlive();

private:
    FontSystem() = default;
    void load(const std::string& fontDirectory);
    const FontFace* faceOfFamily(const std::string& key, int32_t style) const;

    FT_LibraryRec_* library = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces;  // in the order of their file names
    std::vector<Alias> aliases;                    // keys as compared
};

}  // namespace Ui
