// Lines, rectangles and other shapes; fills, inversions and block transfers.
// Shapes exclude their right and bottom edges and lines their last point,
// as the system draws them, so XOR drawing done twice leaves nothing.
#include "dc_painter.h"
#include "gdi_objects.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace afxui;

namespace {

// Draws lines, shapes, fills and block transfers through a short-lived painter on the context. The
// drawing calls follow much the same path: work out the bounds, open the painter, choose pen and
// brush or a drawing mode, draw, then report the touched area. If the painter is not active, many
// of them still report success as long as the context exists. MoveToEx and LineTo share the
// current position kept in the context's state. Rectangle corners are accepted in either order
// here: 30 and 10 cover pixels 10 to 29.
QRect RectOf(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

QRect RectOf(const RECT& rect)
{
    return RectOf(rect.left, rect.top, rect.right, rect.bottom);
}

// The line from a to b without its last pixel.
QLine WithoutLastPoint(QPoint a, QPoint b)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    if (dx == 0 && dy == 0)
        return QLine(a, a);
    // One step back along the longer axis: (0, 0) to (10, 4) becomes (0, 0) to (9, 4).
    if (std::abs(dx) >= std::abs(dy))
        b.rx() -= dx > 0 ? 1 : -1;
    else
        b.ry() -= dy > 0 ? 1 : -1;
    return QLine(a, b);
}

template <class Draw>
BOOL DrawShape(HDC hdc, const QRect& bounds, Draw draw)
{
    DcPainter painter(hdc);
    // A context that exists but gives no active painter counts as drawn; only an unknown handle
    // fails.
    if (!painter.IsActive())
        return LookupDC(hdc) != nullptr;
    painter.UsePenAndBrush();
    draw(*painter);
    // One pixel more on each side allows for outlines that reach past the bounds.
    painter.Touched(bounds.adjusted(-1, -1, 1, 1));
    return TRUE;
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    if (lppt != nullptr)
        *lppt = POINT{dc->state.position.x(), dc->state.position.y()};
    dc->state.position = QPoint(x, y);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lppt == nullptr)
        return FALSE;
    *lppt = POINT{dc->state.position.x(), dc->state.position.y()};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    const QPoint from = dc->state.position;
    const QPoint to(x, y);
    // The position moves before drawing is attempted, so it advances even if nothing can be
    // painted and the next LineTo starts in the right place.
    dc->state.position = to;
    // With its last point excluded, a line to its own start has no pixels.
    if (from == to)
        return TRUE;
    return DrawShape(hdc, QRect(from, to).normalized(),
                     [&](QPainter& p) { p.drawLine(WithoutLastPoint(from, to)); });
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    if (apt == nullptr || cpt < 2)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < cpt; i++)
        polygon << QPoint(apt[i].x, apt[i].y);
    return DrawShape(hdc, polygon.boundingRect(), [&](QPainter& p) {
        // Each segment leaves out its end, which the next one draws as its start, so a joint is
        // not painted by both and XOR does not cancel there.
        for (int i = 0; i + 1 < cpt; i++)
            p.drawLine(WithoutLastPoint(polygon[i], polygon[i + 1]));
    });
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    if (apt == nullptr || cpt < 2)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < cpt; i++)
        polygon << QPoint(apt[i].x, apt[i].y);
    return DrawShape(hdc, polygon.boundingRect(), [&](QPainter& p) { p.drawPolygon(polygon); });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    const QRect rect = RectOf(left, top, right, bottom);
    return DrawShape(hdc, rect, [&](QPainter& p) {
        const QPen pen = p.pen();
        if (pen.style() == Qt::NoPen) {
            // Without an outline the fill stops one pixel earlier: edges 10 and 30 give a rect of
            // 10 to 29 and a fill of 10 to 28.
            p.fillRect(rect.adjusted(0, 0, -1, -1), p.brush());
            return;
        }
        const int inset = pen.width() / 2;
        p.drawRect(rect.adjusted(inset, inset, -inset - (pen.width() == 1 ? 0 : 1),
                                 -inset - (pen.width() == 1 ? 0 : 1)));
    });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    const QRect rect = RectOf(left, top, right, bottom);
    // The caller gives the diameters of the corner ellipse and Qt wants radii; dividing by 2.0
    // keeps the half of odd sizes.
    return DrawShape(hdc, rect, [&](QPainter& p) { p.drawRoundedRect(rect, width / 2.0, height / 2.0); });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    const QRect rect = RectOf(left, top, right, bottom);
    return DrawShape(hdc, rect, [&](QPainter& p) { p.drawEllipse(rect); });
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (lprc == nullptr)
        return 0;
    DcPainter painter(hDC);
    if (!painter.IsActive())
        return LookupDC(hDC) != nullptr;
    const QRect rect = RectOf(*lprc);
    painter.SetMode(QPainter::CompositionMode_Source);
    painter->fillRect(rect, BrushOf(hbr));
    painter.Touched(rect);
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (lprc == nullptr)
        return 0;
    DcPainter painter(hDC);
    if (!painter.IsActive())
        return LookupDC(hDC) != nullptr;
    const QRect rect = RectOf(*lprc);
    const QBrush brush = BrushOf(hbr);
    painter.SetMode(QPainter::CompositionMode_Source);
    // Four strips one pixel thick. They overlap at the corners, which does no harm because the
    // mode overwrites rather than combines.
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), brush);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), brush);
    painter.Touched(rect);
    return 1;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    if (lprc == nullptr)
        return FALSE;
    return PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    if (lprc == nullptr)
        return FALSE;
    // A dotted XOR frame: drawing it twice takes it away.
    DcPainter painter(hDC);
    if (!painter.IsActive())
        return LookupDC(hDC) != nullptr;
    const QRect rect = RectOf(*lprc);
    painter.SetMode(QPainter::RasterOp_SourceXorDestination);
    auto dot = [&](int x, int y) { painter->fillRect(QRect(x, y, 1, 1), Qt::white); };
    // Every second pixel along top and bottom: for edges 0 and 10 these are x = 0, 2, 4, 6 and 8.
    for (int x = rect.left(); x <= rect.right(); x += 2) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    // Starts two below the top and stops before the bottom, so the sides do not hit a corner dot
    // again, which under XOR would erase it.
    for (int y = rect.top() + 2; y < rect.bottom(); y += 2) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
    painter.Touched(rect);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    DcPainter painter(hdc);
    if (!painter.IsActive())
        return LookupDC(hdc) != nullptr;
    // A raster operation the painter cannot express fails before a pixel is touched.
    if (!painter.UseRasterOp(rop))
        return FALSE;
    const QRect rect = QRect(x, y, w, h).normalized();
    QBrush brush = BrushOf(painter.Dc()->state.brush);
    // These three do not depend on the pattern, so a fixed colour replaces the selected brush.
    if (rop == BLACKNESS)
        brush = QBrush(Qt::black);
    else if (rop == WHITENESS || rop == DSTINVERT)
        brush = QBrush(Qt::white);
    painter->fillRect(rect, brush);
    painter.Touched(rect);
    return TRUE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    // These operations need no source, so hdcSrc may be null for them.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT)
        return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
    HDC__* src = LookupDC(hdcSrc);
    QImage* source = src != nullptr ? TargetOf(src) : nullptr;
    if (source == nullptr)
        return FALSE;
    // Copying works on device pixels, so the origin is converted by hand: xSrc 5 with viewport
    // origin 10 and window origin 2 reads from 13.
    const QPoint srcOrigin = QPoint(xSrc, ySrc) + src->state.viewportOrg - src->state.windowOrg;
    // Copied first: the source may be the destination itself.
    const QImage part = source->copy(QRect(srcOrigin, QSize(wSrc, hSrc)));
    DcPainter painter(hdcDest);
    if (!painter.IsActive())
        return LookupDC(hdcDest) != nullptr;
    if (!painter.UseRasterOp(rop))
        return FALSE;
    const QRect target(xDest, yDest, wDest, hDest);
    // Scales the copied part when the sizes differ; BitBlt passes equal ones.
    painter->drawImage(target, part);
    painter.Touched(target);
    return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DcPainter painter(hdc);
    if (!painter.IsActive())
        return CLR_INVALID;
    painter.SetMode(QPainter::CompositionMode_Source);
    painter->fillRect(QRect(x, y, 1, 1), ColorOf(color));
    painter.Touched(QRect(x, y, 1, 1));
    return color;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    HDC__* dc = LookupDC(hdc);
    QImage* target = dc != nullptr ? TargetOf(dc) : nullptr;
    if (target == nullptr)
        return CLR_INVALID;
    // Reading bypasses the painter, so the origins are applied by hand. A point off the target
    // gives CLR_INVALID, and the clip is not consulted.
    const QPoint device = QPoint(x, y) + dc->state.viewportOrg - dc->state.windowOrg;
    if (!target->rect().contains(device))
        return CLR_INVALID;
    const QRgb pixel = target->pixel(device);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}
