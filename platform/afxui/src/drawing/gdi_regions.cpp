// Regions and the clipping of device contexts.
#include "dc_painter.h"
#include "gdi_objects.h"

using namespace afxui;

namespace {

// Creates, combines and measures regions, and uses them to clip and fill contexts. Callers'
// rectangles exclude their right and bottom edges while QRect includes them, so one is taken off
// on the way in and added on the way out. A context's clip is its own copy in device coordinates;
// the calls that clip by a rectangle take logical coordinates and map them first. Many calls
// answer with the kind of the result: empty, one rectangle or several.
QRect RectOf(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int KindOf(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The device-coordinate clip of the context, which starts as its whole target.
QRegion CurrentClip(HDC__* dc)
{
    // The flag tells an empty clip, which hides everything, from no clip at all, for which the
    // target's rectangle stands in.
    if (dc->state.clipped)
        return dc->state.clip;
    QImage* target = TargetOf(dc);
    return target != nullptr ? QRegion(target->rect()) : QRegion();
}

QRect ToDevice(HDC__* dc, const QRect& rect)
{
    return LogicalToDevice(dc).mapRect(rect);
}

} // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    auto* region = new GdiRegion;
    region->region = QRegion(RectOf(x1, y1, x2, y2).normalized());
    return static_cast<HRGN>(AddGdi(region));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    return lprect != nullptr ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    GdiRegion* dst = LookupRegion(hrgnDst);
    GdiRegion* src1 = LookupRegion(hrgnSrc1);
    GdiRegion* src2 = LookupRegion(hrgnSrc2);
    // The destination must already exist. RGN_COPY uses only the first source, so the second may
    // be null.
    if (dst == nullptr || src1 == nullptr || (iMode != RGN_COPY && src2 == nullptr))
        return ERROR;
    switch (iMode) {
    // The result is computed before it is assigned, so the destination may also be a source.
    case RGN_AND: dst->region = src1->region & src2->region; break;
    case RGN_OR: dst->region = src1->region | src2->region; break;
    case RGN_XOR: dst->region = src1->region ^ src2->region; break;
    case RGN_DIFF: dst->region = src1->region - src2->region; break;
    case RGN_COPY: dst->region = src1->region; break;
    default: return ERROR;
    }
    return KindOf(dst->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    GdiRegion* region = LookupRegion(hrgn);
    return region != nullptr && region->region.contains(QPoint(x, y));
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    GdiRegion* region = LookupRegion(hrgn);
    if (region == nullptr || lprc == nullptr)
        return ERROR;
    // An inner box of 10 to 29 is given back as 10 to 30.
    const QRect box = region->region.boundingRect();
    *lprc = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return KindOf(region->region);
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    GdiRegion* region = LookupRegion(hrgn);
    if (region == nullptr)
        return ERROR;
    region->region.translate(x, y);
    return KindOf(region->region);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    GdiRegion* region = LookupRegion(hrgn);
    if (region == nullptr)
        return FALSE;
    region->region = QRegion(RectOf(left, top, right, bottom).normalized());
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return ERROR;
    GdiRegion* region = LookupRegion(hrgn);
    if (region == nullptr) {
        // A handle that names no live region, null included, removes the clip.
        dc->state.clipped = false;
        dc->state.clip = QRegion();
        return SIMPLEREGION;
    }
    // Clip regions are in device coordinates.
    dc->state.clipped = true;
    // Copied, so later changes to the region or its deletion leave the clip as it is.
    dc->state.clip = region->region;
    return KindOf(dc->state.clip);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return ERROR;
    // The old clip is read before the flag is set: on an unclipped context CurrentClip would
    // otherwise return the empty stored region, and the result would hide everything.
    dc->state.clip = CurrentClip(dc) & ToDevice(dc, RectOf(left, top, right, bottom).normalized());
    dc->state.clipped = true;
    return KindOf(dc->state.clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return ERROR;
    dc->state.clip = CurrentClip(dc) - ToDevice(dc, RectOf(left, top, right, bottom).normalized());
    dc->state.clipped = true;
    return KindOf(dc->state.clip);
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lprect == nullptr)
        return ERROR;
    const QRegion region = DrawableRegion(dc);
    // The caller gets logical coordinates, so the device box goes back through the inverse
    // mapping; the kind is judged on the device region.
    const QRect box = LogicalToDevice(dc).inverted().mapRect(region.boundingRect());
    *lprect = region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return KindOf(region);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    GdiRegion* region = LookupRegion(hrgn);
    DcPainter painter(hdc);
    if (region == nullptr || !painter.IsActive())
        return FALSE;
    painter.SetMode(QPainter::CompositionMode_Source);
    // Filled piece by piece, since the bounding box would also cover the gaps; just the reported
    // area uses the box.
    for (const QRect& rect : region->region)
        painter->fillRect(rect, BrushOf(hbr));
    painter.Touched(region->region.boundingRect());
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn)
{
    GdiRegion* region = LookupRegion(hrgn);
    DcPainter painter(hdc);
    if (region == nullptr || !painter.IsActive())
        return FALSE;
    // This mode ignores the source colour, so white has no effect on the result. The region's
    // rectangles do not overlap, so no pixel is inverted twice.
    painter.SetMode(QPainter::RasterOp_NotDestination);
    for (const QRect& rect : region->region)
        painter->fillRect(rect, Qt::white);
    painter.Touched(region->region.boundingRect());
    return TRUE;
}
