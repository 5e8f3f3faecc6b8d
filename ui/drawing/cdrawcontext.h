#pragma once

#include "ui/base/ccolor.h"
#include "ui/base/crect.h"
#include "ui/base/ctextalignment.h"
#include "ui/base/sharedpointer.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/drawing/cgraphicstransform.h"

#include <memory>
#include <vector>

struct _cairo;
struct _cairo_font_options;

namespace Ui {

class CGraphicsPath;
class FontFace;
class FontSystem;
class TextLine;

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

enum PathDrawMode
{
    kPathFilled = 0,
    kPathStroked,
};

// Draws onto a cairo surface in points. The caller's scale factor (device pixels per point)
// and every pushed transform map points to pixels. Colours, line width, font and clip are
// the context's state; saveGlobalState and restoreGlobalState keep them around a change.
class CDrawContext
{
public:
    // cr draws onto the surface with its origin at the top left pixel; the context keeps its
    // own reference on it. fonts may be null: text is then not drawn.
    CDrawContext(_cairo* cr, double scaleFactor, std::shared_ptr<FontSystem> fonts);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setFillColor(const CColor& color) { state.fillColor = color; }
    CColor getFillColor() const { return state.fillColor; }
    void setFrameColor(const CColor& color) { state.frameColor = color; }
    CColor getFrameColor() const { return state.frameColor; }
    void setLineWidth(CCoord width) { state.lineWidth = width; }
    CCoord getLineWidth() const { return state.lineWidth; }
    // Multiplies every colour's alpha, 0 to 1.
    void setGlobalAlpha(float alpha) { state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return state.globalAlpha; }

    // A stroked rectangle keeps its line inside the rectangle.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);

    CGraphicsPath* createRoundRectGraphicsPath(const CRect& rect, CCoord radius);
    // Strokes are centred on the path.
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled);

    // A null font is ignored. Size 0 and style -1 keep the font's own.
    void setFont(const CFontDesc* font, const CCoord& size = 0, const int32_t& style = -1);
    const CFontDesc* getFont() const { return state.font.get(); }
    void setFontColor(const CColor& color) { state.fontColor = color; }
    CColor getFontColor() const { return state.fontColor; }
    // One line, centred vertically in rect (a line is as high as its font's ascender and
    // descender), aligned horizontally, kept within rect.
    void drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);

    // The clip in current coordinates; setClipRect replaces it.
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;

    void saveGlobalState();
    void restoreGlobalState();

    // Pushes a transform onto the current one for its own lifetime.
    class Transform
    {
    public:
        Transform(CDrawContext& context, const CGraphicsTransform& transform);
        ~Transform();
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
    };

    // Device pixels per point at the current transform.
    double getScaleFactor() const { return current.scaleX; }
    const CGraphicsTransform& getCurrentTransform() const { return current; }

    // For the toolkit's own drawing code (pictures): the cairo context with the current
    // transform and clip applied.
    _cairo* prepareCairo();

private:
    struct State
    {
        CColor fillColor = kWhiteCColor;
        CColor frameColor = kBlackCColor;
        CColor fontColor = kWhiteCColor;
        CCoord lineWidth = 1;
        float globalAlpha = 1;
        SharedPointer<CFontDesc> font;
        CCoord fontSize = 0;
        int32_t fontStyle = -1;
        CRect deviceClip;  // in pixels
    };

    void applyClip();
    void setSource(const CColor& color);
    // Shapes the line in the current font; false when there is no font to draw it in.
    bool shapeText(const char* utf8);
    double textSize() const;

    _cairo* cr;
    std::shared_ptr<FontSystem> fonts;
    std::unique_ptr<TextLine> line;
    // The faces the last few fonts resolved to. Each entry holds its font, so that no other
    // font can take its place at the same address while it is there.
    struct ResolvedFont
    {
        SharedPointer<CFontDesc> font;
        int32_t style;
        const FontFace* face;
    };
    std::vector<ResolvedFont> resolvedFonts;
    size_t nextResolvedFont = 0;
    const FontFace* textFace = nullptr;
    _cairo_font_options* antialiasedText = nullptr;
    _cairo_font_options* aliasedText = nullptr;
    struct GlyphRecords;
    std::unique_ptr<GlyphRecords> glyphRecords;  // cairo's, kept from line to line
    State state;
    std::vector<State> savedStates;
    CGraphicsTransform current;
    std::vector<CGraphicsTransform> transforms;
    bool clipApplied = false;
};

}  // namespace Ui
