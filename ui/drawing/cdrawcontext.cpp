#include "ui/drawing/cdrawcontext.h"

#include "ui/drawing/cgraphicspath.h"
#include "ui/drawing/fontsystem.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

void roundRectPath(cairo_t* cr, const CRect& r, CCoord radius)
{
    radius = std::max<CCoord>(0, std::min({radius, r.getWidth() / 2, r.getHeight() / 2}));
    if (radius <= 0)
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right - radius, r.top + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.left + radius, r.bottom - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.left + radius, r.top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

PangoFontDescription* pangoFont(const CFontDesc& font, CCoord size, int32_t style)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.getName().c_str());
    pango_font_description_set_absolute_size(desc, std::max<CCoord>(size, 1) * PANGO_SCALE);
    pango_font_description_set_weight(desc, (style & kBoldFace) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (style & kItalicFace) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

void setFontOptions(PangoContext* pango, bool antialias)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Unhinted metrics keep a line's layout the same at every scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(pango, options);
    cairo_font_options_destroy(options);
}

}  // namespace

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
    if (layout)
        g_object_unref(layout);
    if (pango)
        g_object_unref(pango);
    cairo_destroy(cr);
}

void CDrawContext::applyClip()
{
    cairo_identity_matrix(cr);
    if (!clipApplied)
    {
        cairo_reset_clip(cr);
        const CRect& c = state.deviceClip;
        cairo_rectangle(cr, c.left, c.top, std::max<CCoord>(0, c.getWidth()), std::max<CCoord>(0, c.getHeight()));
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
        cairo_rectangle(cr, rect.left + half, rect.top + half, std::max<CCoord>(0, rect.getWidth() - 2 * half),
                        std::max<CCoord>(0, rect.getHeight() - 2 * half));
        setSource(state.frameColor);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_stroke(cr);
    }
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    applyClip();
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    setSource(state.frameColor);
    cairo_set_line_width(cr, state.lineWidth);
    cairo_stroke(cr);
}

CGraphicsPath* CDrawContext::createGraphicsPath()
{
    return new CGraphicsPath();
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
    {
        switch (element.op)
        {
            case CGraphicsPath::Op::MoveTo: cairo_move_to(cr, element.rect.left, element.rect.top); break;
            case CGraphicsPath::Op::LineTo: cairo_line_to(cr, element.rect.left, element.rect.top); break;
            case CGraphicsPath::Op::Close: cairo_close_path(cr); break;
            case CGraphicsPath::Op::Rect:
                cairo_rectangle(cr, element.rect.left, element.rect.top, element.rect.getWidth(),
                                element.rect.getHeight());
                break;
            case CGraphicsPath::Op::RoundRect: roundRectPath(cr, element.rect, element.radius); break;
        }
    }
    if (mode == kPathStroked)
    {
        setSource(state.frameColor);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_stroke(cr);
    }
    else
    {
        cairo_set_fill_rule(cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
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

bool CDrawContext::prepareText()
{
    if (!fonts || !state.font)
        return false;
    if (!pango)
    {
        pango = pango_font_map_create_context(fonts->fontMap());
        setFontOptions(pango, layoutAntialiased);
        layout = pango_layout_new(pango);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    PangoFontDescription* desc = pangoFont(*state.font, state.fontSize, state.fontStyle);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    return true;
}

CCoord CDrawContext::getStringWidth(const char* utf8)
{
    if (!utf8 || !prepareText())
        return 0;
    applyClip();
    pango_cairo_update_layout(cr, layout);
    pango_layout_set_text(layout, utf8, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return static_cast<CCoord>(logical.width) / PANGO_SCALE;
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (!utf8 || !*utf8 || rect.isEmpty() || !prepareText())
        return;
    if (antialias != layoutAntialiased)
    {
        layoutAntialiased = antialias;
        setFontOptions(pango, antialias);
        pango_layout_context_changed(layout);
    }
    applyClip();
    pango_cairo_update_layout(cr, layout);
    pango_layout_set_text(layout, utf8, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - width) / 2;
    else if (align == kRightText)
        x = rect.right - width;
    const double y = rect.top + (rect.getHeight() - height) / 2;

    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    setSource(state.fontColor);
    cairo_move_to(cr, x - static_cast<double>(logical.x) / PANGO_SCALE, y);
    pango_cairo_show_layout(cr, layout);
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
