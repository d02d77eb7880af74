// Caret and selection geometry over the cached layouts: the point of a
// character, the stop nearest to a point, the line of a character, the box
// of an element, the painting of a selection and the generic-tag depth.
#include "views/scribeview.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Needs 0x20 set and 0x20000000 clear: flags of 0x20 pass, 0x20000020 does not.
bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

bool IsPlaceholder(const CSItem& run)
{
    return run.m_bKind == RUN_EMPTY_ITEM || run.m_bKind == RUN_TAG;
}

// Placeholders add nothing to an element's character count, so walks that turn runs into text
// offsets must use this and not m_cChars.
int CharsOf(const CSItem& run)
{
    return IsPlaceholder(run) ? 0 : run.m_cChars;
}

} // namespace

// Where drawing and hit testing begin in a segment. When scrolling by line, that is the first run
// of line m_nFirstLine, which counts from 1 while FindIndex counts from 0. A line number out of
// range falls back to the segment's first run.
POSITION CScribeView::FirstShownRun(CSegUniData& ud)
{
    if (ud.m_pRuns == NULL)
        return NULL;
    if ((m_bLineScroll || m_bSingleSegment) && ud.m_nSegment == m_nLineSegment && ud.m_pLines != NULL &&
        m_nFirstLine >= 1 && m_nFirstLine <= ud.m_pLines->GetCount()) {
        POSITION pos = ud.m_pLines->FindIndex(m_nFirstLine - 1);
        return ud.m_pLines->GetAt(pos)->m_posFirst;
    }
    return ud.m_pRuns->GetHeadPosition();
}

// The distance from the run's left edge to a character's edge. Placeholders have no inner stops
// and give their middle; a symbol has only its two sides, swapped when the reading order is right
// to left.
int CScribeView::XInRun(CSItem& run, int nIndex, BOOL bTrailing)
{
    if (IsPlaceholder(run))
        return run.m_nWidth / 2;
    if (run.m_bKind & RUN_SYMBOL) {
        const int x = (nIndex > 0 || bTrailing) ? run.m_nWidth : 0;
        return m_nReadingOrder < 0 ? run.m_nWidth - x : x;
    }
    if (run.m_cGlyphs < 1 || run.m_pwLogClust == NULL)
        return 0;
    // The end of the run is expressed as the trailing edge of its last character: in a run of 5,
    // index 5 becomes index 4 with the trailing flag.
    if (nIndex >= run.m_cChars) {
        nIndex = run.m_cChars - 1;
        bTrailing = TRUE;
    }
    int x = 0;
    ScriptCPtoX(nIndex, bTrailing, run.m_cChars, run.m_cGlyphs, run.m_pwLogClust, run.m_psva, run.m_piAdvance,
                &run.m_sa, &x);
    return x;
}

CPoint CScribeView::GetTextPos(POSITION pos, int nOffset, int nTrailing)
{
    // -1 keeps the side used last. Another value is stored, even if no point is found, and later
    // also affects GetLineInSeg.
    if (nTrailing != -1)
        m_bCaretTrailing = nTrailing;
    const CPoint none(-1, -1);
    if (pos == NULL)
        return none;
    const CSegment& item = GetSegList().GetAt(pos);
    CSegUniData* ud = FindSegUData(item.m_nSegNum, NULL);
    if (ud == NULL || !IsTextItem(item.m_dwFlags) || nOffset > item.m_strText.GetLength() || ud->m_pRuns == NULL)
        return none;
    // A trailing caret hangs on the character before it: offset 5 becomes the far edge of
    // character 4. At a line wrap this keeps it at the end of the upper line.
    BOOL trailing = nOffset > 0 && m_bCaretTrailing;
    int index = trailing ? nOffset - 1 : nOffset;
    CPoint result = none;
    POSITION at = FirstShownRun(*ud);
    while (at != NULL) {
        CSItem& run = ud->m_pRuns->GetNext(at);
        if (run.m_posItem != pos)
            continue;
        const int n = CharsOf(run);
        // A leading caret at a run's end is only provisional. With runs of 4 and 3 characters and
        // offset 4, the end of the first run is noted, the index drops to 0, and the start of the
        // second run replaces it.
        if (index >= 0 && (index < n || (index == n && !trailing) || n == 0)) {
            result = CPoint((int)run.m_x + XInRun(run, index, trailing), (int)run.m_y);
            if (!trailing || index < n)
                break;
        }
        index -= n;
    }
    return result;
}

// Moves the caret to the stop nearest to pt. The first walk finds the best run and index, the
// second turns them into an offset within the element. If no run qualifies, the caret stays as it
// was.
void CScribeView::SelectPoint(CPoint pt, int, int nWithMarkers, int)
{
    DWORD bestKey = 0xFFFFFFFF;
    CSItem* bestRun = NULL;
    int bestIndex = 0;
    CPoint bestPoint;
    POSITION posUd = m_listLayouts.GetHeadPosition();
    while (posUd != NULL) {
        CSegUniData& ud = m_listLayouts.GetNext(posUd);
        if ((m_bLineScroll || m_bSingleSegment) && ud.m_nSegment != m_nLineSegment)
            continue;
        if (posUd != NULL && !(m_bLineScroll || m_bSingleSegment) && m_listLayouts.GetAt(posUd).m_y <= pt.y)
            continue; // the point lies in a later segment
        // Segments starting below the point are out, except the first one, so that a point above
        // all text still finds a stop.
        if (ud.m_y > pt.y && ud.m_nSegment != m_listLayouts.GetHead().m_nSegment)
            continue;
        POSITION at = FirstShownRun(ud);
        while (at != NULL) {
            CSItem& run = ud.m_pRuns->GetNext(at);
            if (run.m_bKind == RUN_TAG && !nWithMarkers)
                continue;
            int index = 0;
            if (run.m_bKind & RUN_SYMBOL) {
                index = pt.x - run.m_x > run.m_nWidth / 2 ? 1 : 0;
                if (m_nReadingOrder < 0)
                    index = 1 - index;
            } else if (run.m_bKind == RUN_TEXT && run.m_cGlyphs > 0) {
                int cp = 0, trailing = 0;
                ScriptXtoCP((int)(pt.x - run.m_x), run.m_cChars, run.m_cGlyphs, run.m_pwLogClust, run.m_psva,
                            run.m_piAdvance, &run.m_sa, &cp, &trailing);
                // ScriptXtoCP names a character and the side that was hit; their sum is the caret
                // index. A point before the run can give -1, which the clamp keeps in range.
                index = std::clamp(cp + trailing, 0, run.m_cChars);
                // An index inside a cluster is no valid caret stop. It moves on to the next stop
                // if the trailing side was hit, otherwise back to the previous one.
                if (run.m_pLogAttr != NULL && index < run.m_cChars && !run.m_pLogAttr[index].fCharStop) {
                    if (trailing)
                        while (index < run.m_cChars && !run.m_pLogAttr[index].fCharStop)
                            index++;
                    else
                        while (index > 0 && !run.m_pLogAttr[index].fCharStop)
                            index--;
                }
            }
            const int x = (int)run.m_x + XInRun(run, index, FALSE);
            // The vertical distance fills the high 16 bits, so the nearer line wins whatever the
            // horizontal distance: 1 down and 0 across gives 65536, 0 down and 500 across gives
            // 500. The caps keep each part within its half.
            const DWORD key = (DWORD)std::min(std::abs(x - pt.x), 0xFFFF) |
                              ((DWORD)std::min(std::abs((int)run.m_y + m_nLineHeight / 2 - pt.y), 0xFFFF) << 16);
            if (key < bestKey) {
                bestKey = key;
                bestRun = &run;
                bestIndex = index;
                bestPoint = CPoint(x, (int)run.m_y);
            }
        }
    }
    if (bestRun == NULL)
        return;
    // The offset counts the characters of the element's earlier runs.
    int offset = 0;
    CSegUniData* ud = NULL;
    // Starts at the segment's first run rather than the first shown one, because lines scrolled
    // away still hold characters of the element. Setting ud ends the outer loop too.
    POSITION posUd2 = m_listLayouts.GetHeadPosition();
    while (posUd2 != NULL && ud == NULL) {
        CSegUniData& u = m_listLayouts.GetNext(posUd2);
        POSITION at = u.m_pRuns != NULL ? u.m_pRuns->GetHeadPosition() : NULL;
        while (at != NULL) {
            CSItem& run = u.m_pRuns->GetNext(at);
            if (&run == bestRun) {
                ud = &u;
                break;
            }
            if (run.m_posItem == bestRun->m_posItem)
                offset += CharsOf(run);
        }
    }
    m_posCaret = bestRun->m_posItem;
    m_nCaretOffset = offset + bestIndex;
    // Ties the caret to the character before it, so a click at the end of a wrapped line stays on
    // that line.
    m_bCaretTrailing = bestIndex > 0;
    m_ptCaret = bestPoint;
}

// Lines count from 1; 0 means that pos is NULL or that no laid-out run took the offset.
int CScribeView::GetLineInSeg(POSITION pos, int nOffset)
{
    if (pos == NULL)
        return 0;
    // In this mode asking for a line has side effects: the view switches to the segment of pos,
    // which the filter below relies on, and the scroll range is adjusted if it no longer fits the
    // line count.
    if (m_bSingleSegment) {
        m_nLineSegment = GetSegList().GetAt(pos).m_nSegNum;
        const int lines = GetNumLines();
        if (GetSafeHwnd() != NULL) {
            int nMin = 0, nMax = 0;
            GetScrollRange(SB_VERT, &nMin, &nMax);
            if (nMin != 1 || nMax != lines)
                SetScrollRange(SB_VERT, 1, lines, TRUE);
        }
    }
    POSITION posUd = m_listLayouts.GetHeadPosition();
    while (posUd != NULL) {
        CSegUniData& ud = m_listLayouts.GetNext(posUd);
        if ((m_bLineScroll || m_bSingleSegment) && ud.m_nSegment != m_nLineSegment)
            continue;
        if (ud.m_pRuns == NULL || ud.m_pLines == NULL)
            continue;
        int line = 0;
        POSITION posLine = ud.m_pLines->GetHeadPosition();
        POSITION nextFirst = posLine != NULL ? ud.m_pLines->GetAt(posLine)->m_posFirst : NULL;
        POSITION at = ud.m_pRuns->GetHeadPosition();
        while (at != NULL) {
            // Tested before GetNext moves on. The segment's first run also starts its first line,
            // which brings the count to 1.
            if (at == nextFirst) {
                line++;
                ud.m_pLines->GetNext(posLine);
                nextFirst = posLine != NULL ? ud.m_pLines->GetAt(posLine)->m_posFirst : NULL;
            }
            CSItem& run = ud.m_pRuns->GetNext(at);
            if (run.m_posItem != pos)
                continue;
            // At a run's end the trailing flag decides: offset 4 in a run of 4 belongs to this
            // line if trailing, otherwise it becomes offset 0 of the element's next run, perhaps a
            // line lower.
            if (nOffset < run.m_cChars || (m_bCaretTrailing && nOffset == run.m_cChars))
                return line;
            if (!IsPlaceholder(run))
                nOffset -= run.m_cChars;
        }
    }
    return 0;
}

void CScribeView::GetBothSegPositions(POSITION pos, CPoint* pTopLeft, CPoint* pBottomRight)
{
    CPoint tl(0, 0), br(0, 0);
    CUndoSegList& list = GetSegList();
    // An item that is neither text nor flagged 0x40000000 is replaced by the next text item; if
    // there is none, both corners stay at (0, 0).
    if (pos != NULL && !IsTextItem(list.GetAt(pos).m_dwFlags) && !(list.GetAt(pos).m_dwFlags & 0x40000000)) {
        while (pos != NULL && !IsTextItem(list.GetAt(pos).m_dwFlags))
            list.GetNext(pos);
    }
    if (pos != NULL) {
        const CSegment& item = list.GetAt(pos);
        CRect client;
        GetClientorPrintRect(&client);
        CSegUniData* ud = FindSegUData(item.m_nSegNum, NULL);
        // Elements outside the drawn segments get an empty box two line heights above the top or
        // below the client area, so callers can still tell the direction.
        if (item.m_nSegNum < m_nFirstDrawn)
            tl = br = CPoint(0, -2 * m_nLineHeight);
        else if (item.m_nSegNum > m_nLastDrawn)
            tl = br = CPoint(0, client.bottom + 2 * m_nLineHeight);
        else if (ud != NULL) {
            bool any = false;
            POSITION at = FirstShownRun(*ud);
            while (at != NULL) {
                CSItem& run = ud->m_pRuns->GetNext(at);
                if (run.m_posItem != pos)
                    continue;
                const CPoint a((int)run.m_x, (int)run.m_y);
                const CPoint b((int)run.m_x + run.m_nWidth, (int)run.m_y + m_nCharHeight);
                // The corners follow reading order and need not enclose the element: one that
                // starts at x 200 and wraps to end at x 50 a line lower gives a left of 200 and a
                // right of 50.
                if (!any) {
                    tl = a;
                    br = b;
                    any = true;
                } else {
                    if (a.y < tl.y || (a.y == tl.y && a.x < tl.x))
                        tl = a;
                    if (b.y > br.y || (b.y == br.y && b.x > br.x))
                        br = b;
                }
            }
        }
    }
    if (pTopLeft != NULL)
        *pTopLeft = tl;
    if (pBottomRight != NULL)
        *pBottomRight = br;
}

// Brings the runs' highlighting in line with a selection. m_bHighlight remembers what was painted:
// 0 plain, 1 wholly selected, 2 partly. With bClear nothing counts as selected, so runs marked 1
// or 2 are repainted plain.
void CScribeView::InvertText(CDC* pDC, POSITION posFrom, POSITION posTo, int nFrom, int nTo, int bClear)
{
    m_nSelStyle = -1;
    if (posFrom == NULL || posTo == NULL || m_listLayouts.IsEmpty())
        return;
    CUndoSegList& list = GetSegList();
    const int segFrom = list.GetAt(posFrom).m_nSegNum;
    const int segTo = list.GetAt(posTo).m_nSegNum;
    const int firstSeg = m_listLayouts.GetHead().m_nSegment;
    // The selection may begin above the cached layouts: from segment 3 to 9 with segment 5 laid
    // out first, the walk starts inside it.
    bool inside = !bClear && firstSeg > segFrom && firstSeg <= segTo;
    const COLORREF hiBk = ::GetSysColor(COLOR_HIGHLIGHT), hiText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    auto paint = [&](CSItem& run, int from, int to, bool selected) {
        if (to <= from && run.m_cChars > 0)
            return;
        SelectDrawingObjects(pDC, &run);
        if (selected) {
            pDC->SetBkColor(hiBk);
            pDC->SetTextColor(hiText);
        }
        // For right-to-left reading the drawing position is the run's right edge.
        const int drawX = (int)run.m_x + (m_nReadingOrder < 0 ? run.m_nWidth : 0);
        if (from == 0 && to >= run.m_cChars)
            PaintFormattedTextItem(pDC, drawX, run.m_y, &run, 0, run.m_cChars);
        else
            PaintFormattedTextItem(pDC, drawX, run.m_y, &run, from, to - from);
    };
    POSITION posUd = m_listLayouts.GetHeadPosition();
    while (posUd != NULL) {
        CSegUniData& ud = m_listLayouts.GetNext(posUd);
        if ((m_bLineScroll || m_bSingleSegment) && ud.m_nSegment != m_nLineSegment)
            continue;
        POSITION prevItem = NULL;
        int offset = 0;
        POSITION at = FirstShownRun(ud);
        while (at != NULL) {
            CSItem& run = ud.m_pRuns->GetNext(at);
            // offset is the run's start within its element, so it begins anew with each element.
            if (run.m_posItem != prevItem)
                offset = 0;
            prevItem = run.m_posItem;
            const int n = CharsOf(run);
            if (!bClear && run.m_posItem == posFrom && nFrom <= offset)
                inside = true;
            // Comes after the start test, so an empty selection at this run's start is switched on
            // and off again and paints nothing.
            if (run.m_posItem == posTo && nTo <= offset)
                inside = false;
            if (!inside) {
                if (!bClear && run.m_posItem == posFrom && nFrom > offset && nFrom < offset + n) {
                    const int a = nFrom - offset;
                    const int b = (run.m_posItem == posTo && nTo < offset + n) ? nTo - offset : n;
                    // Painted plain first, then the selected part over it. A run at offset 4 with
                    // 6 characters and a selection from 7 to 9 gives a = 3 and b = 5.
                    paint(run, 0, n, false);
                    paint(run, a, b, true);
                    run.m_bHighlight = 2;
                    // The selection goes on into the next run only if it reached this run's end
                    // and does not finish there.
                    inside = b == n && !(run.m_posItem == posTo && nTo <= offset + n);
                } else if (run.m_bHighlight == 1 || run.m_bHighlight == 2) {
                    paint(run, 0, n, false);
                    run.m_bHighlight = 0;
                }
            } else {
                if (run.m_posItem == posTo && nTo > offset && nTo < offset + n) {
                    paint(run, 0, n, false);
                    paint(run, 0, nTo - offset, true);
                    run.m_bHighlight = 2;
                    inside = false;
                } else {
                    // A run already painted as wholly selected is skipped; a partly selected one
                    // is painted in full.
                    if (run.m_bHighlight != 1)
                        paint(run, 0, n, true);
                    run.m_bHighlight = 1;
                    if (run.m_posItem == posTo && (nTo <= offset + n || run.m_bKind != RUN_TEXT))
                        inside = false;
                }
            }
            offset += n;
        }
    }
}

// Walks from the segment's top position to pos, adding up tag depth and rewriting the format bits
// of the text items it passes. A cached answer skips the walk and so the rewriting too.
int CScribeView::GetGenericDepthForPos(POSITION pos)
{
    if (pos == NULL)
        return 0;
    CUndoSegList& list = GetSegList();
    // The cache is keyed by the position after the item asked for, as that is where the walk
    // stops. For the last item this is NULL, which never counts as a cache hit.
    POSITION after = pos;
    list.GetNext(after);
    if (m_posDepthCache != NULL && after == m_posDepthCache && after != NULL)
        return m_nDepthCache;
    const CSegment& target = list.GetAt(pos);
    POSITION walk = GetTopPosition(target.m_nSegNum);
    // Depth and format start from the values kept for the top position and are read only after
    // GetTopPosition has run.
    int depth = m_nTopDepth;
    DWORD format = m_dwTopFormat;
    // The format bits a text item shows follow the tags around it; setting
    // them is display state, not an edit, so it bypasses the undo record.
    CUndoSegList::CBaseList& items = list;
    while (walk != NULL) {
        const POSITION here = walk;
        CSegment& item = items.GetNext(walk);
        if (item.m_dwFlags & 0x20) {
            if ((item.m_dwFlags & 0x5400) != format)
                item.m_dwFlags = (item.m_dwFlags & ~0x5400u) | format;
        } else {
            const bool closing = (item.m_dwFlags & 0x80000000) != 0;
            // Tags with format bits change the format and leave the depth alone: opening 0x400
            // sets that bit, closing it clears it again.
            if (item.m_dwFlags & 0x5400)
                format = closing ? (format & ~(item.m_dwFlags & 0x5400)) : (format | (item.m_dwFlags & 0x5400));
            else if ((item.m_dwFlags & 0x6100022F) == 0) {
                // A tag counts with its id, or as 1 if the id is below 1 or a multiple of 6: id 4
                // adds 4, id 12 adds 1. Surplus closing tags stop at depth 0.
                const int n = (item.m_nTagId < 1 || item.m_nTagId % 6 == 0) ? 1 : (int)item.m_nTagId;
                depth = closing ? std::max(depth - n, 0) : depth + n;
            }
        }
        if (here == pos)
            break;
    }
    m_posDepthCache = walk;
    m_nDepthCache = depth;
    m_dwFormatCache = format;
    return depth;
}
