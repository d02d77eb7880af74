// Repainting an edited segment in place: the segment is laid out again,
// only the lines that differ are painted, the rest of the window is moved
// by the change in height, and the rows of views that scroll together keep
// one height.
#include "views/basescribeview.h"

#include "textcore/segnav.h"
#include "textcore/undoseglist.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// dy is the new y minus the old one, so an old run at y 120 matches a new run at 140 when dy is
// 20. The lengths are compared before the text, which keeps the last memcmp inside both buffers,
// and for empty runs the text pointers are not read.
bool SameRun(const CSItem& a, const CSItem& b, long dy)
{
    return a.m_x == b.m_x && a.m_y + dy == b.m_y && a.m_dwFlags == b.m_dwFlags && a.m_cChars == b.m_cChars &&
           a.m_nWidth == b.m_nWidth && a.m_nDepth == b.m_nDepth && a.m_bKind == b.m_bKind &&
           a.m_bHighlight == b.m_bHighlight && std::memcmp(&a.m_sa, &b.m_sa, sizeof a.m_sa) == 0 &&
           (a.m_cChars == 0 || std::memcmp(a.m_pwcText, b.m_pwcText, sizeof(WCHAR) * (size_t)a.m_cChars) == 0);
}

// 1: equal, 0: different, -1: a line without its visual order.
int SameLine(const CSLineItem* pOld, const CSLineItem* pNew, long dy)
{
    if (pOld == NULL || pOld->m_nRuns != pNew->m_nRuns)
        return 0;
    // A line that cannot be compared is kept apart from one that differs: DrawUpdatedLines gives
    // up on it, and FindSameBottomLines reports no reusable lines.
    if (pOld->m_ppVisual == NULL || pNew->m_ppVisual == NULL)
        return -1;
    for (int i = 0; i < pNew->m_nRuns; i++) {
        const CSItem* a = pOld->m_ppVisual[i];
        const CSItem* b = pNew->m_ppVisual[i];
        if (a == NULL || b == NULL || !SameRun(*a, *b, dy))
            return 0;
    }
    return 1;
}

// Copies the line pointers so that lines can be reached by index from either end. The lines stay
// with the layout, so the vector must not outlive it; a layout without lines gives an empty
// vector.
std::vector<CSLineItem*> LinesOf(CSegUniData* pud)
{
    std::vector<CSLineItem*> lines;
    if (pud->m_pLines == NULL)
        return lines;
    POSITION pos = pud->m_pLines->GetHeadPosition();
    while (pos != NULL)
        lines.push_back(pud->m_pLines->GetNext(pos));
    return lines;
}

} // namespace

// The result 0 stands for no segment: OnUpdate repaints in place only for numbers above 0.
long CBaseScribeView::HintSegment(CObject* pHint)
{
    // Hints come in several kinds; only a segment item names a segment here.
    const CSegment* pItem = dynamic_cast<const CSegment*>(pHint);
    return pItem != NULL ? pItem->m_nSegNum : 0;
}

// With 0, UpdateHintedSegment takes the row height from the segment alone and does not call
// NotifyGroupRowChange. A larger result acts as a lower limit for the row.
long CBaseScribeView::GetGroupRowHeight(int /*nSeg*/, CDC* /*pDC*/)
{
    return 0;
}

void CBaseScribeView::NotifyGroupRowChange(long /*nSeg*/, int /*nDelta*/) {}

void CBaseScribeView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, CObject* pHint)
{
    const int nRange = m_bSingleSegment ? GetNumLines() : GetNumSegments();
    const long nSeg = pHint != NULL ? HintSegment(pHint) : 0;
    if (nSeg > 0) {
        if (!UpdateHintedSegment(nSeg, 0)) {
            // UpdateAllViews leaves out the sender, so this view clears its own cache and window
            // below. The NULL hint leads a view that uses this OnUpdate into the full repaint,
            // from which no further round of updates starts.
            if (GetDocument() != NULL)
                GetDocument()->UpdateAllViews(this, 0, NULL);
            RemoveCachedPositions();
            Invalidate(TRUE);
        }
    } else {
        RemoveCachedPositions();
        Invalidate(TRUE);
    }
    if (GetSafeHwnd() != NULL)
        SetScrollRange(SB_VERT, 1, nRange > 1 ? nRange : 1, TRUE);
}

int CBaseScribeView::FindSameBottomLines(CSegUniData* pOld, CSegUniData* pNew, int nDiff)
{
    const std::vector<CSLineItem*> oldLines = LinesOf(pOld);
    const std::vector<CSLineItem*> newLines = LinesOf(pNew);
    int same = 0;
    for (size_t i = 0; i < newLines.size(); i++) {
        CSLineItem* pN = newLines[newLines.size() - 1 - i];
        CSLineItem* pO = i < oldLines.size() ? oldLines[oldLines.size() - 1 - i] : NULL;
        const int r = SameLine(pO, pN, nDiff);
        // One line that cannot be compared voids the whole count, so nothing is scrolled on a
        // partial result.
        if (r < 0)
            return 0;
        if (r == 0)
            break;
        same++;
    }
    return same;
}

// Walks the first nLines lines of pNew, or all of them for 0, and paints those that differ from
// the old line at the same index and position. FALSE can come after some lines were already
// painted; the caller passes it on and OnUpdate then repaints everything.
BOOL CBaseScribeView::DrawUpdatedLines(CDC* pDC, CSegUniData* pOld, CSegUniData* pNew, int nLines)
{
    m_nIMERunOffset = 0;
    const bool composing = IsComposing();
    CRect client;
    GetClientorPrintRect(&client);
    CRect area;
    GetDrawingArea(area);
    const std::vector<CSLineItem*> oldLines = LinesOf(pOld);
    const std::vector<CSLineItem*> newLines = LinesOf(pNew);
    if (nLines == 0)
        nLines = (int)newLines.size();
    for (int i = 0; i < nLines; i++) {
        if (i >= (int)newLines.size())
            return FALSE;
        CSLineItem* pN = newLines[(size_t)i];
        const int same = SameLine(i < (int)oldLines.size() ? oldLines[(size_t)i] : NULL, pN, 0);
        if (same < 0)
            return FALSE;
        // Every line is walked while composing: the marks are drawn over
        // the text and the offset into the caret item counts all its runs.
        const bool changed = same != 1;
        if ((!changed && !composing) || pN->m_ppVisual == NULL || pN->m_nRuns < 1)
            continue;
        // The bounds start inside out, so the first run sets both of them.
        long minLeft = area.right;
        long maxRight = area.left;
        long y = 0;
        bool first = true;
        for (int r = 0; r < pN->m_nRuns; r++) {
            CSItem* run = pN->m_ppVisual[r];
            if (run == NULL)
                continue;
            if (first)
                y = run->m_y;
            first = false;
            minLeft = std::min(minLeft, run->m_x);
            maxRight = std::max(maxRight, run->m_x + run->m_nWidth);
            // For right-to-left reading the drawing calls get the right edge of the run: a run at
            // x 100 with width 40 is drawn from 140.
            const int drawX = (int)run->m_x + (m_nReadingOrder < 0 ? run->m_nWidth : 0);
            if (changed) {
                SelectDrawingObjects(pDC, run);
                PaintFormattedTextItem(pDC, drawX, run->m_y, run, 0, run->m_cChars);
                run->m_bHighlight = 0;
            }
            if (composing)
                MarkComposition(pDC, run, drawX, run->m_y, !changed);
        }
        if (!changed)
            continue;
        const COLORREF window = ::GetSysColor(COLOR_WINDOW);
        // The old line may have reached further on either side, so the space beside the new text
        // is cleared. With area.left 50 and minLeft 80 the fill starts at 49 and is 31 wide,
        // ending where the text begins.
        if (minLeft > area.left)
            pDC->FillSolidRect(area.left - 1, (int)y, (int)minLeft - area.left + 1, m_nCharHeight, window);
        if (maxRight < client.right)
            pDC->FillSolidRect((int)maxRight, (int)y, client.right - (int)maxRight, m_nCharHeight, window);
        m_rectLastUpdate.UnionRect(m_rectLastUpdate, CRect(area.left - 1, (int)y, client.right, (int)y + m_nCharHeight));
    }
    return TRUE;
}

// Has two uses. With nDelta other than 0 it only moves what lies below the segment; with 0 it lays
// the segment out again and repaints the difference from the cached layout. After FALSE the window
// may be out of date, and the caller has to repaint it in full.
BOOL CBaseScribeView::UpdateHintedSegment(long nSeg, int nDelta)
{
    m_rectLastUpdate.SetRectEmpty();
    if (GetSafeHwnd() == NULL)
        return FALSE;
    CRect client;
    GetClientorPrintRect(&client);
    CRect area;
    GetDrawingArea(area);
    POSITION posOld = NULL;
    CSegUniData* pOld = FindSegUData((int)nSeg, &posOld);
    if (pOld == NULL)
        return FALSE;
    const int h = m_nCharHeight;
    const int nOld = pOld->m_pLines != NULL ? (int)pOld->m_pLines->GetCount() : 0;
    const long y = pOld->m_y;

    if (nDelta != 0) {
        const long bottom = y + (long)nOld * h;
        CRect band(0, (int)bottom, client.right, area.bottom);
        if (nDelta > 0) {
            ScrollWindow(0, nDelta, band, band);
        } else {
            // Moving up, the source starts -nDelta below the segment so that it lands at the
            // segment's bottom. With bottom 160 and nDelta -20, the pixels from 180 go to 160 and
            // the last 20 rows of the area are invalidated.
            band.top = (int)(bottom - nDelta);
            ScrollWindow(0, nDelta, band, NULL);
            InvalidateRect(CRect(0, area.bottom + nDelta, client.right, area.bottom), TRUE);
        }
        m_rectLastUpdate = CRect(0, (int)bottom, client.right, area.bottom);
        return TRUE;
    }

    if (nOld < 1 || m_posCaret == NULL)
        return FALSE;
    CUndoSegList& list = GetSegList();
    POSITION posFirst = NULL;
    if (list.GetAt(m_posCaret).m_nSegNum == nSeg)
        posFirst = FirstInSegment(list, m_posCaret);
    else {
        POSITION found = FindSegment(list, list.GetHeadPosition(), nSeg);
        posFirst = found != NULL ? FirstInSegment(list, found) : NULL;
    }
    if (posFirst == NULL)
        return FALSE;

    CClientDC dc(this);
    auto pNew = std::make_unique<CSegUniData>();
    POSITION pos = posFirst;
    CSItemList* runs = BuildParaRunList(list, pos, (int)nSeg, *pNew);
    if (runs == NULL)
        return FALSE;
    pNew->m_pRuns = runs;
    pNew->m_nSegment = (int)nSeg;
    InitDrawingObjects(&dc);
    ShapePlaceRunList(&dc, runs, pOld->m_pRuns);
    // The old x, y and wrap width are used again so that positions in the two layouts can be
    // compared directly, as SameRun does.
    const long newHeight = PaintRunLines(&dc, pNew.get(), pOld->m_x, y, pOld->m_nWrapWidth, LAYOUT_POSITIONS);
    if (newHeight < 1) {
        RestoreDrawingObjects(&dc);
        return FALSE;
    }
    // The caret must be off the screen while pixels are scrolled and painted outside WM_PAINT.
    // Hiding is counted by the system, so each way out below has one matching ShowCaret.
    HideCaret();
    const long oldHeight = (long)nOld * h;
    const long d = newHeight - oldHeight;
    const int nNew = (int)(newHeight / h);
    int r = 0;
    BOOL bTell = FALSE;
    BOOL ok = TRUE;
    if (d == 0) {
        ok = DrawUpdatedLines(&dc, pOld, pNew.get(), 0);
    } else {
        const long m = GetGroupRowHeight((int)nSeg, &dc);
        // A row is the segment's height plus 2, or m where that is larger. With m 100, growth from
        // 60 to 80 leaves both rows at 100, so r is 0 and nothing below moves; with m 0 the rows
        // are 62 and 82 and r is 20.
        const long oldRow = std::max(oldHeight + 2, m);
        const long newRow = std::max(newHeight + 2, m);
        r = (int)(newRow - oldRow);
        bTell = m > 0 && r != 0;
        const int s = FindSameBottomLines(pOld, pNew.get(), (int)d);
        const int left = r == 0 || m_bSingleSegment ? area.left : NUMBER_COLUMN_WIDTH;
        // The old place of the s reusable bottom lines: with y 100, line height 20, 3 old lines
        // and s 2 it runs from 120 to 160.
        CRect same(left, (int)(y + (long)(nOld - s) * h), client.right, (int)(y + oldHeight));
        const CRect below(0, (int)(y + oldHeight), client.right, area.bottom);
        const COLORREF window = ::GetSysColor(COLOR_WINDOW);
        if (d > 0) {
            // When the segment grows, the rows below move first to free the place into which the
            // reusable lines are scrolled. The other order would overwrite the start of the next
            // row.
            if (r > 0) {
                ScrollWindow(0, r, below, below);
                m_rectLastUpdate.UnionRect(m_rectLastUpdate, below);
            }
            if (!same.IsRectEmpty())
                ScrollWindow(0, (int)d, same, NULL);
            ok = DrawUpdatedLines(&dc, pOld, pNew.get(), nNew - s);
        } else {
            // When it shrinks, the reusable lines move up first, because the rows below would
            // otherwise be scrolled over them.
            if (!same.IsRectEmpty())
                ScrollWindow(0, (int)d, same, NULL);
            // The part of the row left open under the shorter text. With m 70 and heights 80 and
            // 60 the rows are 82 and 70: 8 pixels are cleared, and the rows below move by -12 to
            // start right under them.
            const int strip = (int)(newRow - newHeight - 2);
            if (strip > 0)
                dc.FillSolidRect(NUMBER_COLUMN_WIDTH - 1, (int)(y + newHeight), client.right - NUMBER_COLUMN_WIDTH + 1,
                                 strip, window);
            if (r < 0) {
                ScrollWindow(0, r, below, NULL);
                m_rectLastUpdate.UnionRect(m_rectLastUpdate, below);
            }
            ok = DrawUpdatedLines(&dc, pOld, pNew.get(), nNew - s);
            if (r < 0)
                InvalidateRect(CRect(0, area.bottom + r, area.right, area.bottom), TRUE);
        }
    }
    if (!ok) {
        RestoreDrawingObjects(&dc);
        ShowCaret();
        return FALSE;
    }
    // The new layout takes the old one's place in the cache.
    pNew->m_x = pOld->m_x;
    pNew->m_y = y;
    pNew->m_nHeight = newHeight;
    pNew->m_crNumber = pOld->m_crNumber;
    // Inserting at posOld keeps the cache in ascending segment order, on which FindSegUData
    // depends. The old entry is removed only afterwards, since its position marks the place.
    m_listLayouts.InsertBefore(posOld, *pNew);
    pNew->ReleaseOwned();
    m_listLayouts.RemoveAt(posOld);
    OnSetCaret(0);
    ShowCaret();
    RestoreDrawingObjects(&dc);
    // This comes last, when the cache already holds the new layout and the drawing objects are
    // restored.
    if (bTell)
        NotifyGroupRowChange(nSeg, r);
    return TRUE;
}
