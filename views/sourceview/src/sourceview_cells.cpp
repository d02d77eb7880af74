// CSourceView: the number cells of a selection's segments, the number
// cell of a shown segment, and the cached style fonts.
#include "views/sourceview.h"

#include <algorithm>

namespace {

// Both bits are tested at once: 0x20 must be set and 0x20000000 clear, so flags of 0x20 pass and
// 0x20000020 fail.
bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

} // namespace

// Turns the two positions into segment numbers, a null one counting as 0, records them as the
// selected range and has HighlightSegNum redraw the number cells now shown.
void CSourceView::InvertSegNum(CUndoSegList& list, POSITION posFrom, POSITION posTo, CDC*, int bClear)
{
    const long nFirst = posFrom != NULL ? list.GetAt(posFrom).m_nSegNum : 0;
    const long nLast = posTo != NULL ? list.GetAt(posTo).m_nSegNum : 0;
    const bool changed = nFirst != m_nSelFirstSeg || nLast != m_nSelLastSeg;
    m_nSelFirstSeg = nFirst;
    m_nSelLastSeg = nLast;
    // With focus and an unchanged range the cells already look right; without focus they are
    // redrawn on each call.
    if (!bClear && m_bHasFocus && !changed)
        return;
    // Cleared, the cells are drawn without a range, which stays recorded.
    if (bClear)
        m_nSelFirstSeg = m_nSelLastSeg = 0;
    for (int nSeg = m_nFirstDrawn; nSeg <= m_nLastDrawn; nSeg++)
        HighlightSegNum(nSeg, 0);
    if (bClear) {
        m_nSelFirstSeg = nFirst;
        m_nSelLastSeg = nLast;
    }
}

void CSourceView::GetSegCurrentSize(int nSeg, CRect* pRect)
{
    if (pRect == NULL)
        return;
    pRect->SetRectEmpty();
    if (GetSafeHwnd() == NULL)
        return;
    // InvertSegNum starts its redraw at this number, so asking for a cell's size also updates the
    // drawn range.
    m_nFirstDrawn = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(client);
    const int limit = client.bottom + 2 * m_nLineHeight;
    const int width = m_bSingleSegment ? 0 : NUMBER_COLUMN_WIDTH;
    const BOOL bShowFormat = IsShowFormatting();
    CUndoSegList& list = GetSegList();
    bool found = false;
    int top = 0;
    for (POSITION pos = GetTopPosition(-1); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum == m_nSegBeforeTop)
            continue;
        if (!IsTextItem(item.m_dwFlags) && !bShowFormat)
            continue;
        CPoint tl, br;
        GetBothSegPositions(here, &tl, &br);
        // Items are measured to two lines below the client area, so a segment ending just under
        // the edge still finds its successor.
        if (tl.y > limit)
            break;
        if (!found && item.m_nSegNum == nSeg) {
            found = true;
            top = tl.y;
        } else if (found && item.m_nSegNum > nSeg) {
            // The next higher segment closes the cell: a top of 40 and a successor at 100 give 40
            // to 98.
            pRect->SetRect(0, top, width, tl.y - 2);
            return;
        }
    }
    if (found)
        pRect->SetRect(0, top, width, client.bottom);
}

// The index adds 1, 2 and 4 for bold, italic and underline: 0x1400 gives 3, bold italic. The cache
// keeps ownership, so callers must not delete the font.
CFont* CSourceView::GetTextFont(long nFlags)
{
    const int index = ((nFlags & 0x400) ? 1 : 0) + ((nFlags & 0x1000) ? 2 : 0) + ((nFlags & 0x4000) ? 4 : 0);
    std::unique_ptr<CFont>& font = m_apTextFonts[index];
    if (font == nullptr) {
        LOGFONTA log = GetLogFont();
        log.lfWeight = (index & 1) ? FW_BOLD : FW_NORMAL;
        log.lfItalic = (index & 2) ? TRUE : FALSE;
        log.lfUnderline = (index & 4) ? TRUE : FALSE;
        auto made = std::make_unique<CFont>();
        // A failed font is not stored, so the next call tries again.
        if (!made->CreateFontIndirect(&log))
            return NULL;
        font = std::move(made);
    }
    return font.get();
}

// Pointers handed out by GetTextFont dangle after this; its next call builds the font anew from
// GetLogFont.
void CSourceView::DeleteTextFonts()
{
    for (std::unique_ptr<CFont>& font : m_apTextFonts)
        font.reset();
}
