#include "ui/drawing/cdrawcontext.h"

#include "ui/drawing/cgraphicspath.h"
#include "ui/drawing/fontface.h"
#include "ui/drawing/fontsystem.h"
#include "ui/drawing/textline.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

constexpr double kPi = 3.14159265358979323846;

void roundRectPath(cairo_t* cr, const CRect& r, CCoord radius)
{
    radius = std::max<CCoord>(0, std::min({radius, r.getWidth() / 2, r.getHeight() / 2}));
    if (radius <= 0)
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right - radius, r.top + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, kPi / 2);
    cairo_arc(cr, r.left + radius, r.bottom - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, r.left + radius, r.top + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

cairo_font_options_t* textOptions(cairo_antialias_t antialias)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    // Unhinted metrics keep a line's layout the same at every scale; outlines are hinted
    // lightly, vertically only.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    return options;
}

}  // namespace

struct CDrawContext::GlyphRecords
{
    std::vector<cairo_glyph_t> records;
};

CDrawContext::CDrawContext(cairo_t* cr, double scaleFactor, std::shared_ptr<FontSystem> fonts)
: cr(cairo_reference(cr))
, fonts(std::move(fonts))
{
    current.scale(scaleFactor, scaleFactor);
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    state.deviceClip = CRect(x1, y1, x2, y2);
    clipApplied = true;
}

CDrawContext::~CDrawContext()
{
    if (antialiasedText)
        cairo_font_options_destroy(antialiasedText);
    if (aliasedText)
        cairo_font_options_destroy(aliasedText);
    cairo_destroy(cr);
}

void CDrawContext::applyClip()
{
    cairo_identity_matrix(cr);
    if (!clipApplied)
    {
        cairo_reset_clip(cr);
        const CRect& c = state.deviceClip;
        cairo_rectangle(cr, c.left, c.top, std::max<CCoord>(0, c.getWidth()),
                        std::max<CCoord>(0, c.getHeight()));
        cairo_clip(cr);
        clipApplied = true;
    }
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, current.scaleX, 0, 0, current.scaleY, current.dx, current.dy);
    cairo_set_matrix(cr, &matrix);
}

cairo_t* CDrawContext::prepareCairo()
{
    applyClip();
    return cr;
}

void CDrawContext::setSource(const CColor& color)
{
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0 * std::clamp(state.globalAlpha, 0.0f, 1.0f));
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    applyClip();
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        const CCoord half = state.lineWidth / 2;
        cairo_rectangle(cr, rect.left + half, rect.top + half,
                        std::max<CCoord>(0, rect.getWidth() - 2 * half),
                        std::max<CCoord>(0, rect.getHeight() - 2 * half));
        setSource(state.frameColor);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_stroke(cr);
    }
}

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath(const CRect& rect, CCoord radius)
{
    auto* path = new CGraphicsPath();
    path->addRoundRect(rect, radius);
    return path;
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode)
{
    if (!path)
        return;
    applyClip();
    cairo_new_path(cr);
    for (const auto& element : path->getElements())
        roundRectPath(cr, element.rect, element.radius);
    if (mode == kPathStroked)
    {
        setSource(state.frameColor);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_stroke(cr);
    }
    else
    {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        setSource(state.fillColor);
        cairo_fill(cr);
    }
}

void CDrawContext::setFont(const CFontDesc* font, const CCoord& size, const int32_t& style)
{
    if (!font)
        return;
    state.font = const_cast<CFontDesc*>(font);
    state.fontSize = size > 0 ? size : font->getSize();
    state.fontStyle = style >= 0 ? style : font->getStyle();
}

double CDrawContext::textSize() const
{
    // Sizes are kept to 1/1024 point, the unit lines are laid out in.
    return std::floor(std::max<CCoord>(state.fontSize, 1) * TextLine::kUnitsPerPoint)
           / TextLine::kUnitsPerPoint;
}

bool CDrawContext::shapeText(const char* utf8)
{
    if (!fonts || !state.font)
        return false;
    // A table draws its columns in turns of a few fonts: each is looked up once a frame, and
    // nothing is allocated once the first line is drawn.
    constexpr size_t kResolvedFonts = 8;
    const auto known =
        std::find_if(resolvedFonts.begin(), resolvedFonts.end(), [this](const ResolvedFont& r) {
            return r.font.get() == state.font.get() && r.style == state.fontStyle;
        });
    if (known != resolvedFonts.end())
        textFace = known->face;
    else
    {
        textFace = fonts->face(state.font->getName(), state.fontStyle);
        ResolvedFont resolved{state.font, state.fontStyle, textFace};
        if (resolvedFonts.size() < kResolvedFonts)
        {
            resolvedFonts.reserve(kResolvedFonts);
            resolvedFonts.push_back(std::move(resolved));
        }
        else
        {
            resolvedFonts[nextResolvedFont] = std::move(resolved);
            nextResolvedFont = (nextResolvedFont + 1) % kResolvedFonts;
        }
    }
    if (!textFace)
        return false;
    if (!line)
        line = std::make_unique<TextLine>();
    line->shape(*textFace, textSize(), utf8);
    return true;
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (!utf8 || !*utf8 || rect.isEmpty() || !shapeText(utf8))
        return;
    constexpr double units = TextLine::kUnitsPerPoint;
    const double width = line->width() / units;
    const double height = line->height() / units;
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - width) / 2;
    else if (align == kRightText)
        x = rect.right - width;
    const double y = rect.top + (rect.getHeight() - height) / 2;

    applyClip();
    // The line is placed from the point as cairo keeps it (fixed point, in pixels): lines
    // drawn at one place land on the same pixels however their place was worked out.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    double originX = x;
    double originY = y;
    cairo_get_current_point(cr, &originX, &originY);
    cairo_new_path(cr);
    const double baseline = originY + line->ascent() / units;

    const auto& glyphs = line->glyphs();
    if (!glyphRecords)
    {
        glyphRecords = std::make_unique<GlyphRecords>();
        glyphRecords->records.reserve(TextLine::kUsualGlyphs);
    }
    std::vector<cairo_glyph_t>& records = glyphRecords->records;
    records.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        records[i].index = glyphs[i].index;
        records[i].x = originX + glyphs[i].x / units;
        records[i].y = glyphs[i].y == 0 ? baseline : baseline + glyphs[i].y / units;
    }

    if (!antialiasedText)
    {
        antialiasedText = textOptions(CAIRO_ANTIALIAS_GRAY);
        aliasedText = textOptions(CAIRO_ANTIALIAS_NONE);
    }
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    setSource(state.fontColor);
    cairo_set_font_face(cr, textFace->drawingFace());
    cairo_set_font_size(cr, textSize());
    cairo_set_font_options(cr, antialias ? antialiasedText : aliasedText);
    cairo_show_glyphs(cr, records.data(), static_cast<int>(records.size()));
    cairo_restore(cr);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    CRect device = clip;
    current.transform(device);
    state.deviceClip = device;
    clipApplied = false;
}

CRect CDrawContext::getClipRect() const
{
    CRect clip = state.deviceClip;
    return current.inverse().transform(clip);
}

void CDrawContext::saveGlobalState()
{
    savedStates.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    if (savedStates.empty())
        return;
    const bool clipChanged = savedStates.back().deviceClip != state.deviceClip;
    state = std::move(savedStates.back());
    savedStates.pop_back();
    if (clipChanged)
        clipApplied = false;
}

CDrawContext::Transform::Transform(CDrawContext& context, const CGraphicsTransform& transform)
: context(context)
{
    context.transforms.push_back(context.current);
    context.current = context.current * transform;
}

CDrawContext::Transform::~Transform()
{
    context.current = context.transforms.back();
    context.transforms.pop_back();
}

}  // namespace Ui
