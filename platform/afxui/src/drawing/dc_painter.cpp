// Painters over device contexts.
#include "dc_painter.h"

#include "gdi_objects.h"
#include "printer_job.h"

#include <algorithm>
#include <cmath>

namespace afxui {

namespace {

// Turns the state of a device context into a QPainter set up for one drawing call. The DcPainter
// constructor borrows the painter of an open printer page or makes its own over the target image,
// then sets clip, transform and font. The caller picks pen, brush and mode, draws in logical
// coordinates and reports the area through Touched; the destructor hands a borrowed painter back
// and passes the area on to NoteDrawn. Without a target, or with R2_NOP, there is no painter, so
// IsActive has to be asked before drawing.
QPainter::CompositionMode ModeOfRop2(int rop2)
{
    switch (rop2) {
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    // R2_COPYPEN ends up here. R2_BLACK and R2_WHITE do not, as UsePenAndBrush handles them
    // itself.
    default: return QPainter::CompositionMode_Source;
    }
}

} // namespace

QPen PenOf(HGDIOBJ pen)
{
    GdiPen* object = LookupPen(pen);
    if (object == nullptr || object->log.lopnStyle == PS_NULL)
        return QPen(Qt::NoPen);
    QPen result(ColorOf(object->log.lopnColor));
    result.setWidth(object->log.lopnWidth.x <= 1 ? 1 : object->log.lopnWidth.x);
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    switch (object->log.lopnStyle & 0xF) {
    case PS_DASH: result.setStyle(Qt::DashLine); break;
    case PS_DOT: result.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: result.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: result.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    return result;
}

HGDIOBJ ResolveBrush(HGDIOBJ brush)
{
    const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
    // Small values are colour indexes rather than handles: 6 asks for system colour 5. Zero is
    // left out, since it would give index -1.
    if (value > 0 && value <= COLOR_INFOBK + 1)
        return GetSysColorBrush((int)value - 1);
    return brush;
}

QBrush BrushOf(HGDIOBJ brush)
{
    GdiBrush* object = LookupBrush(ResolveBrush(brush));
    if (object == nullptr || object->log.lbStyle == BS_NULL)
        return QBrush(Qt::NoBrush);
    const QColor color = ColorOf(object->log.lbColor);
    switch (object->log.lbStyle) {
    case BS_HATCHED:
        switch (object->log.lbHatch) {
        case HS_HORIZONTAL: return QBrush(color, Qt::HorPattern);
        case HS_VERTICAL: return QBrush(color, Qt::VerPattern);
        case HS_FDIAGONAL: return QBrush(color, Qt::FDiagPattern);
        case HS_BDIAGONAL: return QBrush(color, Qt::BDiagPattern);
        case HS_CROSS: return QBrush(color, Qt::CrossPattern);
        default: return QBrush(color, Qt::DiagCrossPattern);
        }
    case BS_PATTERN:
        return QBrush(object->pattern);
    default:
        return QBrush(color);
    }
}

QTransform LogicalToDevice(HDC__* dc)
{
    const DcState& state = dc->state;
    double sx = 1.0;
    double sy = 1.0;
    const double dpi = PixelsPerInch(dc);
    switch (state.mapMode) {
    // Pixels per inch divided by the mode's units per inch; y is negated because it grows upwards
    // in these modes. At 200 dpi in MM_LOENGLISH, the point (100, -100) lands at (200, 200) with
    // both origins at zero.
    case MM_LOMETRIC: sx = dpi / 254.0; sy = -sx; break;
    case MM_HIMETRIC: sx = dpi / 2540.0; sy = -sx; break;
    case MM_LOENGLISH: sx = dpi / 100.0; sy = -sx; break;
    case MM_HIENGLISH: sx = dpi / 1000.0; sy = -sx; break;
    case MM_TWIPS: sx = dpi / 1440.0; sy = -sx; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: {
        const QSize win = state.windowExt;
        const QSize vp = state.viewportExt;
        // An extent of 0 in the window would divide by zero, so that axis falls back to a scale of
        // 1.
        sx = win.width() != 0 ? (double)vp.width() / win.width() : 1.0;
        sy = win.height() != 0 ? (double)vp.height() / win.height() : 1.0;
        if (state.mapMode == MM_ISOTROPIC) {
            // Equal units both ways: the smaller scale, each with its sign.
            const double scale = std::min(std::abs(sx), std::abs(sy));
            // Scales of 2 and -3 become 2 and -2: the size is shared, the direction of each axis
            // stays.
            sx = sx < 0 ? -scale : scale;
            sy = sy < 0 ? -scale : scale;
        }
        break;
    }
    default: break;
    }
    QTransform transform;
    // QTransform applies the last call first: a point loses the window origin, is scaled, then
    // gains the viewport origin. With window origin 10, scale 2 and viewport origin 5, x = 12
    // gives (12 - 10) * 2 + 5 = 9.
    transform.translate(state.viewportOrg.x(), state.viewportOrg.y());
    transform.scale(sx, sy);
    transform.translate(-state.windowOrg.x(), -state.windowOrg.y());
    return transform;
}

QFont FontOf(HDC__* dc)
{
    GdiFont* font = LookupFont(dc->state.font);
    if (font == nullptr)
        font = LookupFont(DefaultGuiFont());
    return font != nullptr ? font->font : QFont();
}

DcPainter::DcPainter(HDC hdc) : m_dc(LookupDC(hdc))
{
    if (m_dc == nullptr || m_dc->state.rop2 == R2_NOP)
        return;
    QImage* target = TargetOf(m_dc);
    if (target == nullptr || target->isNull())
        return;
    if (PrintJob* job = m_dc->print.get(); job != nullptr && job->painter != nullptr && job->inPage) {
        // Straight onto the printer, so that text stays text on paper and
        // in a PDF file; the page image only gives the page's size.
        m_painter = job->painter.get();
        // The job's painter outlives this object, so its state is saved here and restored in the
        // destructor. The transform is reset so that the clip below is taken in device
        // coordinates.
        m_painter->save();
        m_painter->resetTransform();
    } else {
        m_painter = &m_own.emplace(target);
    }
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    const QRegion clip = DrawableRegion(m_dc);
    // A clip is set only when it is narrower than the target. A borrowed painter may still carry
    // an older clip, which has to be switched off; a new one starts without.
    if (clip != QRegion(target->rect()))
        m_painter->setClipRegion(clip);
    else if (!m_own)
        m_painter->setClipping(false);
    // Has to follow the clip: QPainter reads a clip region through the transform in force, and
    // DrawableRegion gives device coordinates.
    m_painter->setTransform(LogicalToDevice(m_dc));
    m_painter->setFont(FontOf(m_dc));
}

DcPainter::~DcPainter()
{
    if (m_painter == nullptr)
        return;
    if (m_own)
        m_painter->end();
    else
        m_painter->restore();
    // The area was gathered in logical coordinates and is mapped only now, so the context's
    // origins and mapping mode should not change while this painter lives.
    if (!m_touched.isEmpty())
        NoteDrawn(m_dc, LogicalToDevice(m_dc).mapRect(m_touched));
}

void DcPainter::SetMode(QPainter::CompositionMode mode)
{
    if (m_own)
        m_painter->setCompositionMode(mode);
}

void DcPainter::UsePenAndBrush()
{
    QPen pen = PenOf(m_dc->state.pen);
    QBrush brush = BrushOf(m_dc->state.brush);
    switch (m_dc->state.rop2) {
    case R2_BLACK:
    case R2_WHITE: {
        const QColor color = m_dc->state.rop2 == R2_BLACK ? Qt::black : Qt::white;
        // Black and white ignore the selected colours, but a null pen or null brush still draws
        // nothing. A patterned or hatched brush becomes a solid one.
        if (pen.style() != Qt::NoPen)
            pen.setColor(color);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(color);
        SetMode(QPainter::CompositionMode_Source);
        break;
    }
    default:
        SetMode(ModeOfRop2(m_dc->state.rop2));
        break;
    }
    m_painter->setPen(pen);
    m_painter->setBrush(brush);
}

void DcPainter::UseBrush(HGDIOBJ brush)
{
    // Fills without an outline. The mixing mode is left as it is and has to be chosen separately.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(BrushOf(brush));
}

void DcPainter::UseCopyMode()
{
    // SourceOver rather than Source, so that partly transparent pixels, such as smoothed text
    // edges, blend with what is already there.
    SetMode(QPainter::CompositionMode_SourceOver);
}

bool DcPainter::UseRasterOp(DWORD rop)
{
    QPainter::CompositionMode mode;
    // Source and pattern operations can share a mode because the painter's source is whatever the
    // caller draws, an image or a brush. For BLACKNESS and WHITENESS this sets plain copying only,
    // so the colour has to come from the caller. An unknown operation leaves the mode unchanged.
    switch (rop) {
    case SRCCOPY:
    case PATCOPY:
    case BLACKNESS:
    case WHITENESS: mode = QPainter::CompositionMode_Source; break;
    case SRCINVERT:
    case PATINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
    case DSTINVERT: mode = QPainter::RasterOp_NotDestination; break;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case MERGECOPY: mode = QPainter::RasterOp_SourceAndDestination; break;
    case PATPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    default: return false;
    }
    SetMode(mode);
    return true;
}

QPoint DcPainter::ToDevice(const QPoint& logical) const
{
    return LogicalToDevice(m_dc).map(logical);
}

void DcPainter::Touched(const QRect& logical)
{
    // Normalized first, since a rectangle given right to left or bottom to top would count as
    // empty. Several calls grow one bounding rectangle.
    m_touched |= logical.normalized();
}

} // namespace afxui
