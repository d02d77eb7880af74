// Painting a segment: its lines, its runs and the drawing objects.
#include "views/basescribeview.h"

#include "views/appcolours.h"

// Colour items of the views' colour table used here.
constexpr int COLOUR_SEPARATOR_PEN = 31;
constexpr int COLOUR_SYMBOL_PEN = 32;

namespace {

// The colour of an item of the main frame's colour table, or crDefault
// when the main window is no frame that carries one.
COLORREF TableColour(int nItem, COLORREF crDefault)
{
    const CAppColours* pColours = GetAppColours();
    return pColours != NULL ? pColours->m_aColours[nItem] : crDefault;
}

} // namespace

COLORREF CBaseScribeView::GetLevelColor(int nDepth)
{
    // Depths from 1 up cycle through six tints, and each bit of k darkens one channel from 255 to
    // 191. Depth 1 gives k = 1 and RGB(191, 255, 255); depth 7 gives (7 - 1) % 6 + 1 = 1, the same
    // tint again. Depth 0 gives white.
    const int k = nDepth == 0 ? 0 : (nDepth - 1) % 6 + 1;
    return RGB(255 - 64 * (k & 1), 255 - 64 * ((k >> 1) & 1), 255 - 64 * ((k >> 2) & 1));
}

// DSTINVERT uses no brush, and a second call on the same rectangle restores it.
void CBaseScribeView::InvertPat(CDC* pDC, int x, int y, int cx, int cy)
{
    ::PatBlt(pDC->GetSafeHdc(), x, y, cx, cy, DSTINVERT);
}

// Prepares the context for painting and saves what it replaces; RestoreDrawingObjects must follow
// on the same context. The line height and reading order set here are what the layout and painting
// methods work with.
void CBaseScribeView::InitDrawingObjects(CDC* pDC)
{
    m_hOrigFont = NULL;
    m_nSelStyle = m_nSelLink = -1;
    SelectFont(pDC, NULL);
    // Measured while the base font is selected, so this has to come after SelectFont.
    GetTextOutWidths(pDC->GetSafeHdc(), m_sizeTab, m_sizeNbsp, m_sizeLineSep);
    m_nCharHeight = GetLineHeight(pDC);
    // A linked font made since the last call can make lines taller, and then what is already on
    // screen no longer fits the new height. At the first call m_nLineHeight is 0 and there is
    // nothing to redraw.
    if (m_nCharHeight != m_nLineHeight && m_nLineHeight != 0)
        InvalidateAllViews(TRUE);
    m_nLineHeight = m_nCharHeight;
    if (m_pSymbolPen == NULL)
        m_pSymbolPen = new CPen(PS_SOLID, 1, TableColour(COLOUR_SYMBOL_PEN, RGB(255, 0, 0)));
    if (m_pSeparatorPen == NULL)
        m_pSeparatorPen =
            new CPen(PS_SOLID, 1, TableColour(COLOUR_SEPARATOR_PEN, ::GetSysColor(COLOR_WINDOWTEXT)));
    m_pOldPen = pDC->SelectObject(m_pSeparatorPen);
    m_crOldBk = pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    m_crOldText = pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    m_nOldBkMode = pDC->SetBkMode(OPAQUE);
    const BYTE charset = GetLogFont().lfCharSet;
    if (charset == HEBREW_CHARSET || charset == ARABIC_CHARSET) {
        // With TA_RIGHT the x given to a text call is the right edge of the text. The reading
        // order of -1 tells the painting methods to compute their positions that way, so the two
        // settings must change together.
        m_nOldTextAlign = pDC->SetTextAlign(TA_RIGHT);
        m_nReadingOrder = -1;
    } else {
        m_nOldTextAlign = pDC->SetTextAlign(TA_LEFT);
        m_nReadingOrder = 1;
    }
}

void CBaseScribeView::SelectDrawingObjects(CDC* pDC, CSItem* pRun)
{
    SelectFont(pDC, pRun);
    pDC->SelectObject(pRun->m_bKind != RUN_TEXT ? m_pSymbolPen : m_pSeparatorPen);
    // Depth 0 takes the system's window colour rather than the fixed white of GetLevelColor.
    pDC->SetBkColor(pRun->m_nDepth == 0 ? ::GetSysColor(COLOR_WINDOW) : GetLevelColor(pRun->m_nDepth));
    pDC->SetTextColor(::GetSysColor((pRun->m_dwFlags & RUN_LOCKED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

void CBaseScribeView::RestoreDrawingObjects(CDC* pDC)
{
    if (m_hOrigFont != NULL)
        ::SelectObject(pDC->GetSafeHdc(), m_hOrigFont);
    // The view's font is no longer in the context, so the next SelectFont must not trust the
    // remembered style.
    m_nSelStyle = -1;
    if (m_pOldPen != NULL)
        pDC->SelectObject(m_pOldPen);
    pDC->SetBkColor(m_crOldBk);
    pDC->SetTextColor(m_crOldText);
    pDC->SetBkMode(m_nOldBkMode);
    pDC->SetTextAlign(m_nOldTextAlign);
}

// Lays out one segment in the given mode and reports its height. A cached layout is reused;
// otherwise the runs are built and shaped here, and only a painting call puts the result in the
// cache. Other modes throw it away after measuring.
POSITION CBaseScribeView::DrawSegmentGetSize(CDC* pDC, CList<CSegment, CSegment&>& list, POSITION pos,
                                             const CRect& rect, long& nHeight, int nSeg, int nMode)
{
    // MarkComposition counts characters across the runs of a segment, so the count starts anew
    // here.
    m_nIMERunOffset = 0;
    const int nItemSeg = pos != NULL ? list.GetAt(pos).m_nSegNum : nSeg;
    CSegUniData* pud = FindSegUData(nItemSeg, NULL);
    CSegUniData* pNew = NULL;
    if (pud == NULL) {
        pNew = new CSegUniData;
        CSItemList* runs = BuildParaRunList(list, pos, nSeg, *pNew);
        if (runs == NULL) {
            // A segment without runs still takes up one line.
            nHeight = m_nCharHeight;
            delete pNew;
            return pos;
        }
        ShapePlaceRunList(pDC, runs, NULL);
        pNew->m_nSegment = nSeg;
        pNew->m_pRuns = runs;
        pud = pNew;
    }
    // Lines are anchored at the right edge when the reading order is right to left.
    const long x = m_nReadingOrder < 0 ? rect.right : rect.left;
    nHeight = PaintRunLines(pDC, pud, x, rect.top, rect.Width(), nMode);
    if (pNew != NULL) {
        if (nMode == LAYOUT_PAINT) {
            // The cache keeps a copy in segment order; the owned parts move to it.
            POSITION at = m_listLayouts.GetHeadPosition();
            // Stops at the first layout with a higher segment number, which keeps the list
            // ascending.
            while (at != NULL && m_listLayouts.GetAt(at).m_nSegment <= nSeg)
                m_listLayouts.GetNext(at);
            if (at != NULL)
                m_listLayouts.InsertBefore(at, *pNew);
            else
                m_listLayouts.AddTail(*pNew);
            // The list's copy shares these pointers; without this call the delete below would free
            // them under it.
            pNew->ReleaseOwned();
        }
        delete pNew;
    }
    return pos;
}

POSITION CBaseScribeView::PaintFormattedTextLine(CDC* pDC, CSLineItem& line, int nLineWidth, int x, long& y,
                                                 int nRuns)
{
    const bool composing = IsComposing();
    if (line.m_ppVisual == NULL || line.m_nRuns != nRuns) {
        delete[] line.m_ppVisual;
        line.m_ppVisual = new CSItem*[(size_t)(nRuns > 0 ? nRuns : 1)];
        line.m_nRuns = nRuns;
    }
    const POSITION after = BuildVisualDisplayOrder(line, nRuns, line.m_ppVisual);
    int xx = x;
    for (int i = 0; i < nRuns; i++) {
        CSItem* run = line.m_ppVisual[i];
        if (run == NULL)
            continue;
        SelectDrawingObjects(pDC, run);
        int drawX = xx;
        if (m_nReadingOrder < 0) {
            // Here x is the line's right edge, and m_x is still stored as the run's left edge.
            // With x = 500 and runs of 100 and 200 in a line of 300, the first gets m_x = 200 and
            // is drawn with its right edge at 300; the second gets 300 and 500.
            run->m_x = xx - nLineWidth;
            drawX = run->m_x + run->m_nWidth;
        } else {
            run->m_x = xx;
        }
        run->m_y = y;
        PaintFormattedTextItem(pDC, drawX, y, run, 0, run->m_cChars);
        // Cleared before MarkComposition, which sets it again if the composition covers the run.
        run->m_bHighlight = 0;
        if (composing)
            MarkComposition(pDC, run, drawX, y, false);
        xx += run->m_nWidth;
    }
    y += m_nCharHeight;
    return after;
}

void CBaseScribeView::MarkComposition(CDC* pDC, CSItem* pRun, int drawX, long y, bool bRepaint)
{
    if (pRun->m_posItem != m_posCaret)
        return;
    const int offset = m_nIMERunOffset;
    // Advanced before the overlap test, so runs outside the composition still count towards the
    // offset of later ones.
    m_nIMERunOffset += pRun->m_cChars;
    if (m_nIMEStart >= offset + pRun->m_cChars || m_nIMEEnd <= offset)
        return;
    if (bRepaint) {
        SelectDrawingObjects(pDC, pRun);
        PaintFormattedTextItem(pDC, drawX, y, pRun, 0, pRun->m_cChars);
    }
    // Clips the composition to this run, in the run's own characters. For a composition from 3 to
    // 9 over runs of 5 and 8 characters, the first run gets 3 to 5 and the second, at offset 5,
    // gets 0 to 4. Both are partly covered and marked 0x20; full cover gives 0x10.
    const int first = m_nIMEStart - offset > 0 ? m_nIMEStart - offset : 0;
    const int last = m_nIMEEnd - offset < pRun->m_cChars ? m_nIMEEnd - offset : pRun->m_cChars;
    pRun->m_bHighlight = (first == 0 && last == pRun->m_cChars) ? 0x10 : 0x20;
    IMEDrawFormatting(pDC, pRun->m_x, y, pRun->m_pwcText, offset, first, last);
}

void CBaseScribeView::PaintFormattedTextItem(CDC* pDC, int x, long y, CSItem* pRun, int nFirst, int nCount)
{
    SelectFont(pDC, pRun);
    const HDC hdc = pDC->GetSafeHdc();
    // The symbol helpers get the left edge, while the text calls below take x as it came, to suit
    // the context's alignment.
    const int drawX = m_nReadingOrder < 0 ? x - pRun->m_nWidth : x;
    if (pRun->m_bKind & RUN_SYMBOL) {
        TextOutY(hdc, drawX, (int)y, pRun->m_pwcText, pRun->m_cChars);
        return;
    }
    if (pRun->m_bKind == RUN_EMPTY_ITEM || pRun->m_bKind == RUN_TAG) {
        DrawSpecialSymbol(pDC, drawX, (int)y, pRun->m_bKind);
        return;
    }
    if (pRun->m_cGlyphs < 1)
        return; // never shaped: nothing to paint
    if (nFirst == 0 && nCount == pRun->m_cChars) {
        // Runs with missing glyphs are drawn from their characters by GDI instead of from the
        // shaped glyphs.
        if (pRun->m_bMissingGlyphs)
            ::TextOutW(hdc, x, (int)y, pRun->m_pwcText, pRun->m_cChars);
        else
            ScriptTextOut(hdc, GetCache(pRun), x, (int)y, 0, NULL, &pRun->m_sa, NULL, 0, pRun->m_pwGlyphs,
                          pRun->m_cGlyphs, pRun->m_piAdvance, NULL, pRun->m_pGoffset);
        return;
    }
    // A part can be painted only through the cluster map, which leads from characters to glyphs.
    if (pRun->m_pwLogClust == NULL || nFirst < 0 || nCount < 1 || nFirst + nCount > pRun->m_cChars)
        return;
    const int n = pRun->m_cChars;
    int g0 = 0;
    int g1 = 0;
    if (!pRun->m_sa.fRTL) {
        g0 = nFirst == n ? pRun->m_cGlyphs : pRun->m_pwLogClust[nFirst];
        g1 = nFirst + nCount == n ? pRun->m_cGlyphs : pRun->m_pwLogClust[nFirst + nCount];
    } else {
        // Glyphs are stored in visual order, so in a right-to-left run the cluster map descends
        // and the ends swap. With four characters mapped to glyphs 3, 2, 1, 0, characters 1 and 2
        // give g1 = 3 and g0 = 1, that is glyphs 1 and 2.
        g1 = nFirst == 0 ? pRun->m_cGlyphs : pRun->m_pwLogClust[nFirst - 1];
        g0 = nFirst + nCount == n ? 0 : pRun->m_pwLogClust[nFirst + nCount - 1];
    }
    int xx = x;
    for (int g = 0; g < g0; g++)
        xx += pRun->m_piAdvance[g];
    // A part that ends inside a cluster can give an empty glyph range, and then nothing is drawn:
    // with clusters 0, 0, 1, the first character alone gives g0 = g1 = 0.
    if (pRun->m_bMissingGlyphs)
        ::TextOutW(hdc, xx, (int)y, pRun->m_pwcText + nFirst, nCount);
    else if (g1 > g0)
        ScriptTextOut(hdc, GetCache(pRun), xx, (int)y, 0, NULL, &pRun->m_sa, NULL, 0, pRun->m_pwGlyphs + g0, g1 - g0,
                      pRun->m_piAdvance + g0, NULL, pRun->m_pGoffset + g0);
}
