// CScribeView: stacking the segments of a list under each other with
// number cells, line mode for a segment taller than the window, and the
// symbols of tabs, no-break spaces and line separators.
#include "views/scribeview.h"

#include "document/k63substdoc.h"
#include "document/updatedata.h"
#include "views/sourceview.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Lays out and paints the segments of a document's list one below the other. OnDraw runs
// GetDrawSize, which starts at GetTopPosition, has DrawSegmentGetSize paint a segment and report
// its height, draws the number cell and moves down until the area is used up. Layouts found
// through FindSegUData then answer GetSegSize, GetNumLines and HighlightSegNum without a new
// layout pass. The same drawing pass decides whether line mode is on, held in m_bLineScroll,
// m_nLineSegment and m_nFirstLine. CSourceView replaces the list, font, top position and grouping
// with its own.
IMPLEMENT_DYNCREATE(CScribeView, CView)

BEGIN_MESSAGE_MAP(CScribeView, CView)
END_MESSAGE_MAP()

namespace {

// Bit 0x20 must be set and bit 0x20000000 clear; an item with both bits does not count as text.
bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

// Symbol cell constants from the extent of one space: u, v and d.
void SymbolUnits(int w, int h, int& u, int& v, int& d)
{
    // The | 1 makes u and v odd, so a symbol has a middle pixel and equal arms on both sides of
    // it. A space 7 wide and 16 high gives u = 15, v = 13 and d = 6. The lower limits keep the
    // shapes visible in tiny fonts, and d does not exceed the height h.
    u = std::max(2 * w, 5) | 1;
    v = std::max(u - 2, 3) | 1;
    d = std::min(std::max(v / 2, 2), h);
}

} // namespace

// The -1 in m_nTopSegment and the NULL in m_posTop mark the cache of the top position as empty;
// format 0 and depth 0 are the state at the head of the list.
CScribeView::CScribeView()
    : m_dwTopFormat(0), m_nTopDepth(0), m_nSegBeforeTop(-1), m_nTopSegment(-1), m_posTop(NULL),
      m_dwFormatCache(0), m_nPrintSegment(-1), m_nLastPrintSegment(1)
{
}

CScribeView::~CScribeView() = default;

BOOL CScribeView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_VSCROLL;
    return CBaseScribeView::PreCreateWindow(cs);
}

void CScribeView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CBaseScribeView::OnUpdate(pSender, lHint, pHint);
}

void CScribeView::OnDraw(CDC* pDC)
{
    GetDrawSize(pDC, NULL, NULL);
}

long CScribeView::HintSegment(CObject* pHint)
{
    if (const CUpdateData* pData = dynamic_cast<const CUpdateData*>(pHint))
        return pData->m_nFirst;
    return CBaseScribeView::HintSegment(pHint);
}

int CScribeView::GetNumSegments()
{
    auto* pDoc = dynamic_cast<CK63BaseDoc*>(GetDocument());
    return pDoc != NULL ? (int)pDoc->m_nTranSegs : 0;
}

CUndoSegList& CScribeView::GetSegList()
{
    // Stands in when there is no document, so that callers can walk the returned reference without
    // a check of their own.
    static CUndoSegList empty;
    auto* pDoc = dynamic_cast<CK63BaseDoc*>(GetDocument());
    return pDoc != NULL ? pDoc->m_TranSegList : empty;
}

LOGFONTA& CScribeView::GetLogFont()
{
    static LOGFONTA fallback{};
    auto* pDoc = dynamic_cast<CK63BaseDoc*>(GetDocument());
    if (pDoc == NULL)
        return fallback;
    // An empty face name means that the font has not been loaded yet. If it is still empty after
    // loading, a copy of the default font is returned from a static, which the next such call
    // overwrites.
    if (pDoc->m_lfTran.lfFaceName[0] == 0)
        pDoc->LoadTranFont();
    if (pDoc->m_lfTran.lfFaceName[0] != 0)
        return pDoc->m_lfTran;
    fallback = pDoc->m_lfDefault;
    return fallback;
}

DWORD CScribeView::GetCodePage()
{
    auto* pDoc = dynamic_cast<CK63BaseDoc*>(GetDocument());
    return pDoc != NULL ? (DWORD)pDoc->m_nTargetCP : 0;
}

DWORD CScribeView::GetWinCodePage()
{
    return GetCodePage();
}

BOOL CScribeView::IsDrawable(const CSegment& item)
{
    return IsTextItem(item.m_dwFlags) || (item.m_dwFlags & 0x60000000) == 0x40000000 || IsShowFormatting();
}

// Finds the next drawable item of segment nSeg and leaves pos behind it. If the next drawable item
// belongs to another segment, the result is NULL and pos is put back on that item, so the caller
// can go on with it. At the end of the list both the result and pos are NULL. posItem holds the
// last item looked at, even when NULL is returned.
CSegment* CScribeView::GetNextDrawableSegment(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, int,
                                              POSITION& posItem)
{
    while (pos != NULL) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        posItem = here;
        if (!IsDrawable(item))
            continue;
        if (item.m_nSegNum == nSeg)
            return const_cast<CSegment*>(&item);
        pos = here;
        return NULL;
    }
    return NULL;
}

void CScribeView::GetTextOutWidths(HDC hdc, SIZE& sizeTab, SIZE& sizeNbsp, SIZE& sizeLineSep)
{
    SIZE space{};
    const WCHAR blank = 0x20;
    ::GetTextExtentPoint32W(hdc, &blank, 1, &space);
    int u, v, d;
    SymbolUnits(space.cx, space.cy, u, v, d);
    // With a space 7 wide the cells are 28 for a tab, 18 for a no-break space and 28 for a line
    // separator. TextOutY draws into cells of these widths, so a change here has to be matched
    // there.
    sizeTab = SIZE{4 * space.cx, space.cy};
    sizeNbsp = SIZE{u + 3, space.cy};
    sizeLineSep = SIZE{u + v, space.cy};
}

int CScribeView::TextOutY(HDC hdc, int x, int y, const WCHAR* pch, int)
{
    // Undoes the factor of four that GetTextOutWidths puts into the tab width, so SymbolUnits gets
    // the same space width and yields the same units in both places.
    const int w = m_sizeTab.cx / 4;
    const int h = m_sizeTab.cy;
    int u, v, d;
    SymbolUnits(w, h, u, v, d);
    SIZE cell{};
    switch (*pch) {
    case 0x0009: cell = m_sizeTab; break;
    case 0x00A0: cell = m_sizeNbsp; break;
    case 0x2028: cell = m_sizeLineSep; break;
    // Other characters draw nothing, yet the result is 1 as it is for a symbol.
    default: return 1;
    }
    const RECT box{x, y, x + cell.cx, y + cell.cy};
    const HBRUSH brush = ::CreateSolidBrush(::GetBkColor(hdc));
    ::FillRect(hdc, &box, brush);
    ::DeleteObject(brush);
    const HGDIOBJ oldPen = m_pSymbolPen != NULL ? ::SelectObject(hdc, m_pSymbolPen->m_hObject) : NULL;
    auto line = [hdc](int x0, int y0, int x1, int y1) {
        ::MoveToEx(hdc, x0, y0, NULL);
        ::LineTo(hdc, x1, y1);
    };
    if (*pch == 0x0009) {
        line(x + 2, y + h / 2, x + 4 * w, y + h / 2);
        line(x + 4 * w, y + h / 2, x + 2 * w, y + h / 4);
        line(x + 4 * w, y + h / 2, x + 2 * w, y + 3 * h / 4);
    } else if (*pch == 0x00A0) {
        // The bracket is centred on c. LineTo leaves out its end point, so the right arm aims one
        // pixel higher than the left arm starts; both then cover the same rows.
        const int c = x + 1 + u / 2;
        ::MoveToEx(hdc, c - v / 2, y + h - d - 2, NULL);
        ::LineTo(hdc, c - v / 2, y + h - 2);
        ::LineTo(hdc, c + v / 2, y + h - 2);
        ::LineTo(hdc, c + v / 2, y + h - d - 3);
    } else {
        const int px = x + 1 + u / 2 - v / 2, py = y + 2 * h / 3;
        line(px, py, px + v / 2, py + d);
        line(px, py, px + v / 2, py - d);
        line(px, py, px + v, py);
        line(px + v, py - 1, px + v, py - 2 * d);
    }
    if (oldPen != NULL)
        ::SelectObject(hdc, oldPen);
    return 1;
}

void CScribeView::DrawSpecialSymbol(CDC* pDC, int x, int y, WORD kind)
{
    const int h = m_nCharHeight;
    CPen* pOld = pDC->SelectObject(m_pSymbolPen);
    // Bit 1 wins when both bits are set, and a kind with neither bit draws nothing.
    if (kind & 1) {
        pDC->FillSolidRect(x, y, PLACEHOLDER_EMPTY_WIDTH, h, pDC->GetBkColor());
        pDC->MoveTo(x, y + h - 1);
        pDC->LineTo(x + 4, y + h - 4);
        pDC->LineTo(x + 9, y + h);
    } else if (kind & 2) {
        pDC->FillSolidRect(x, y, PLACEHOLDER_TAG_WIDTH, h, pDC->GetBkColor());
        pDC->MoveTo(x + 3, y);
        pDC->LineTo(x + 3, y + h);
    }
    pDC->SelectObject(pOld);
}

void CScribeView::OnSetCaret(int) {}

void CScribeView::GetClientorPrintRect(RECT* pRect)
{
    GetClientRect(pRect);
}

void CScribeView::GetDrawingArea(CRect& rect)
{
    GetClientorPrintRect(&rect);
    if (!m_bSingleSegment)
        rect.left += NUMBER_COLUMN_WIDTH;
    // Both margins are taken only while some width remains. A width of 4 loses 3 on the right, is
    // then 1 and keeps its left edge, so an area that had a width does not become empty.
    if (m_nReadingOrder < 0) {
        if (rect.Width() > 3)
            rect.right -= 3;
        if (rect.Width() > 1)
            rect.left += 1;
    }
}

// With this answer GetGroupRowHeight and NotifyGroupRowChange pass over the other views; a view
// that takes part in a group has to override it.
BOOL CScribeView::IsViewInSameScrollingGroup(CSourceView*)
{
    return FALSE;
}

void CScribeView::ResetFontSettings()
{
    CBaseScribeView::ResetFontSettings();
}

void CScribeView::RemoveCachedPositions()
{
    CBaseScribeView::RemoveCachedPositions();
}

void CScribeView::OnDelete()
{
    CBaseScribeView::OnDelete();
}

CFont* CScribeView::GetNumFont()
{
    if (m_pNumFont == NULL) {
        LOGFONTA lf{};
        lf.lfHeight = GetLogFont().lfHeight;
        // The height follows the text font within limits: -16 becomes -12, -11 stays, and 0 or a
        // positive height becomes -10. The font is made once and reused while m_pNumFont is set.
        if (lf.lfHeight >= 0)
            lf.lfHeight = -10;
        else if (lf.lfHeight < -12)
            lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfPitchAndFamily = 0x31;
        std::strcpy(lf.lfFaceName, "Courier New");
        m_pNumFont = new CFont;
        m_pNumFont->CreateFontIndirect(&lf);
    }
    return m_pNumFont;
}

void CScribeView::DrawSegNum(CDC* pDC, CRect& rect, int nSeg, int)
{
    // DrawText expects top-left alignment, so it is set for a negative reading order. In the other
    // case the current value is merely read, and the restoring call at the end changes nothing.
    const UINT oldAlign = m_nReadingOrder < 0 ? pDC->SetTextAlign(TA_LEFT | TA_TOP) : pDC->GetTextAlign();
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    CRect cell(rect.left, rect.top, rect.right, rect.bottom + 2);
    pDC->FillSolidRect(cell, face);
    const COLORREF oldText = pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const COLORREF oldBk = pDC->SetBkColor(face);
    CFont* pOldFont = pDC->SelectObject(GetNumFont());
    CString text;
    text.Format("%d", nSeg);
    CRect textRect(cell.left, cell.top, cell.right - 3, cell.bottom);
    pDC->DrawText(text, textRect, DT_RIGHT);
    pDC->Draw3dRect(cell, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    pDC->SelectObject(pOldFont);
    pDC->SetBkColor(oldBk);
    pDC->SetTextColor(oldText);
    pDC->SetTextAlign(oldAlign);
}

// Gives the size of a segment with 2 added to its height, the room GetDrawSize uses for the
// separator below a row. A layout with a height is reused; otherwise the segment is measured
// without painting, in a DC of the view's own if none is passed. If no drawable item is found, the
// rectangle has no height.
void CScribeView::GetSegSize(int nSeg, CRect* pRect, CDC* pDC)
{
    CSegUniData* ud = FindSegUData(nSeg, NULL);
    if (ud != NULL && ud->m_nHeight >= 1) {
        *pRect = CRect(0, 0, (int)ud->m_nWrapWidth, (int)ud->m_nHeight + 2);
        return;
    }
    std::unique_ptr<CClientDC> own;
    if (pDC == NULL) {
        own = std::make_unique<CClientDC>(this);
        pDC = own.get();
    }
    InitDrawingObjects(pDC);
    CRect area;
    GetDrawingArea(area);
    *pRect = CRect(area.left, area.top, area.right, area.top);
    CUndoSegList& list = GetSegList();
    POSITION pos = GetTopPosition(nSeg);
    while (pos != NULL && !IsDrawable(list.GetAt(pos)))
        list.GetNext(pos);
    if (pos != NULL) {
        // Measuring has to start at the first line, even if line mode has scrolled further down;
        // the scrolled line is put back afterwards.
        const int saved = m_nFirstLine;
        m_nFirstLine = 1;
        long height = 0;
        DrawSegmentGetSize(pDC, list, pos, area, height, list.GetAt(pos).m_nSegNum, LAYOUT_MEASURE);
        m_nFirstLine = saved;
        *pRect = CRect(0, 0, area.Width(), (int)height + 2);
    }
    RestoreDrawingObjects(pDC);
}

int CScribeView::GetNumLines()
{
    CSegUniData* ud = FindSegUData(m_nLineSegment, NULL);
    if (ud == NULL) {
        // Without a layout for the line segment, a drawing pass into a memory DC is run for its
        // side effect of creating one. Nothing of it reaches the screen.
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        GetDrawSize(&dc, NULL, NULL);
        ud = FindSegUData(m_nLineSegment, NULL);
    }
    if (ud == NULL || ud->m_pLines == NULL || ud->m_pLines->GetCount() < 1)
        return 1;
    return (int)ud->m_pLines->GetCount();
}

// Returns the tallest height, with the 2 for the separator included, that the other aligned views
// of the group need for this segment. This view's own height is not part of it, so callers compare
// the two. A result of 0 means that there is nothing to align with.
long CScribeView::GetGroupRowHeight(int nSeg, CDC* pDC)
{
    auto* pDoc = dynamic_cast<CK63SubstDoc*>(GetDocument());
    if (pDoc == NULL || !pDoc->m_bScrollTogether || !m_bAlignHeights)
        return 0;
    long best = 0;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView == NULL || pView == this || !pView->m_bAlignHeights || !IsViewInSameScrollingGroup(pView))
            continue;
        CRect rect;
        pView->GetSegSize(nSeg, &rect, pDC);
        pView->m_nSelStyle = -1;
        best = std::max(best, (long)rect.bottom);
    }
    m_nSelStyle = -1;
    return best;
}

// Passes a change of a segment's height to the other aligned views of the group. The sender is
// skipped, so it is not told of its own change.
void CScribeView::NotifyGroupRowChange(long nSeg, int nDelta)
{
    CDocument* pDoc = GetDocument();
    POSITION pos = pDoc != NULL ? pDoc->GetFirstViewPosition() : NULL;
    while (pos != NULL) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView != NULL && pView != this && pView->m_bAlignHeights && IsViewInSameScrollingGroup(pView))
            pView->UpdateHintedSegment(nSeg, nDelta);
    }
}

void CScribeView::GetDrawSize(CDC* pDC, CObject*, CRect*)
{
    InitDrawingObjects(pDC);
    int nStart = -1;
    const bool hasWindow = GetSafeHwnd() != NULL;
    if (m_bSingleSegment) {
        if (hasWindow)
            m_nFirstLine = GetScrollPos(SB_VERT);
        nStart = m_nLineSegment;
    }
    CUndoSegList& list = GetSegList();
    POSITION pos = GetTopPosition(nStart);
    m_nFirstDrawn = m_nLastDrawn = 0;
    int first = -1, previous = -1, count = 0;
    bool tall = false;
    CRect client;
    GetClientorPrintRect(&client);
    CRect area;
    GetDrawingArea(area);
    const int nSegs = GetNumSegments();
    while (pos != NULL) {
        const CSegment& item = list.GetAt(pos);
        if (!IsDrawable(item)) {
            list.GetNext(pos);
            continue;
        }
        const int nSeg = item.m_nSegNum;
        if (first < 0) {
            first = nSeg;
            if (m_bLineScroll && m_nLineSegment != nSeg) {
                m_bLineScroll = FALSE;
                m_nFirstLine = 1;
                m_nLineSegment = 0;
            }
            // Layouts of segments above the window are dropped here and those below it after the
            // loop. Both loops look at one end of the list and so rely on its ascending segment
            // numbers.
            while (!m_listLayouts.IsEmpty() && m_listLayouts.GetHead().m_nSegment < first)
                m_listLayouts.RemoveAt(m_listLayouts.GetHeadPosition());
        }
        // The position returned by the last drawing call may still lie within the segment just
        // painted; its remaining items are passed over.
        if (nSeg == previous) {
            list.GetNext(pos);
            continue;
        }
        count++;
        if (count > 1)
            tall = false;
        long height = 0;
        pos = DrawSegmentGetSize(pDC, list, pos, area, height, nSeg, LAYOUT_PAINT);
        previous = nSeg;
        if (height == 0)
            break;
        const long own = height;
        const long row = GetGroupRowHeight(nSeg, pDC);
        if (row > 0)
            m_nSelStyle = -1;
        // Rows of a group must end at the same height. If this segment needs 30 and another view
        // reports 52, height becomes 50, and the separator below adds 1 + 1, which makes 52 here
        // too.
        if (height < row - 2)
            height = row - 2;
        // Uses the segment's own height, not the aligned one, and tests before area.top moves. The
        // first segment alone can set the flag, and drawing a second one clears it.
        if (area.Height() < own && count == 1)
            tall = true;
        const bool stop = m_bPrinting && nSeg >= m_nLastPrintSegment;
        if (!m_bSingleSegment) {
            CRect cell(client.left, area.top, client.left + NUMBER_COLUMN_WIDTH, area.bottom);
            // The last segment, or the last one to print, gets no separator, and its number cell
            // reaches down to the bottom of the area.
            const bool more = !stop && nSeg < nSegs;
            if (more)
                cell.bottom = area.top + (int)height;
            DrawSegNum(pDC, cell, nSeg, 0);
            if (more) {
                area.top += (int)height + 1;
                pDC->SelectObject(m_pSeparatorPen);
                pDC->MoveTo(client.left + NUMBER_COLUMN_WIDTH, area.top);
                pDC->LineTo(client.right, area.top);
                area.top += 1;
            }
        }
        if (stop || area.Height() < 1 || m_bSingleSegment)
            break;
    }
    RestoreDrawingObjects(pDC);
    while (!m_listLayouts.IsEmpty() && m_listLayouts.GetTail().m_nSegment > previous)
        m_listLayouts.RemoveAt(m_listLayouts.GetTailPosition());
    // These must be set before the HighlightSegNum calls below, which ignore segments outside the
    // drawn range.
    m_nFirstDrawn = first;
    m_nLastDrawn = previous;
    if (m_bSingleSegment)
        return;
    if (count == 1 && tall) {
        if (!m_bLineScroll)
            m_nFirstLine = 1;
        m_bLineScroll = TRUE;
        m_nLineSegment = first;
        HighlightSegNum(m_nLineSegment, 0);
        int nMin = 0, nMax = 0;
        if (hasWindow)
            GetScrollRange(SB_VERT, &nMin, &nMax);
        // The upper end is at least 2, because Windows hides a scroll bar whose two ends are
        // equal, and a single tall segment still has lines to scroll.
        if (hasWindow && (nMin != 1 || nMax < 2)) {
            SetScrollRange(SB_VERT, 1, std::max(nSegs, 2), TRUE);
            SetScrollPos(SB_VERT, first, TRUE);
        }
    } else {
        const BOOL was = m_bLineScroll;
        m_nFirstLine = 1;
        m_bLineScroll = FALSE;
        // The mode is already off but m_nLineSegment still names the segment, so its cell is
        // redrawn from 12.3 to plain 12. Clearing the number first would lose which cell to
        // redraw.
        if (was)
            HighlightSegNum(m_nLineSegment, 0);
        m_nLineSegment = 0;
    }
}

void CScribeView::HighlightSegNum(int nSeg, int nHighlight)
{
    if (m_bSingleSegment || nSeg < m_nFirstDrawn || nSeg > m_nLastDrawn || GetSafeHwnd() == NULL)
        return;
    CSegUniData* ud = FindSegUData(nSeg, NULL);
    // Without a layout the cell's place is unknown, so the whole view is repainted instead.
    if (ud == NULL) {
        Invalidate(TRUE);
        return;
    }
    if (ud->m_nHeight <= 0)
        return;
    CClientDC dc(this);
    CRect cell = GetViewsSegSize(nSeg);
    cell.OffsetRect(0, (int)ud->m_y);
    // The row height includes the 2 that DrawSegNum adds again. A row of 32 at m_y 100 gives a
    // bottom of 130, and the cell is filled down to 132.
    cell.bottom -= 2;
    cell.left = 0;
    cell.right = NUMBER_COLUMN_WIDTH;
    if (nSeg >= GetNumSegments()) {
        CRect client;
        GetClientorPrintRect(&client);
        cell.bottom = client.bottom;
    }
    DrawSegNum(&dc, cell, nSeg, nHighlight);
}

CRect CScribeView::GetViewsSegSize(int)
{
    return CRect(0, 0, 0, 0);
}

// The colour last stored for the segment's number cell, or 0 if it has no layout.
// CSourceView::OnUpdate compares it with the current colour to see whether the cell needs drawing.
DWORD CScribeView::GetCurSegNumColour(long nSeg)
{
    CSegUniData* ud = FindSegUData((int)nSeg, NULL);
    return ud != NULL ? ud->m_crNumber : 0;
}

void CScribeView::SetCurSegNumColour(long nSeg, DWORD colour)
{
    if (CSegUniData* ud = FindSegUData((int)nSeg, NULL))
        ud->m_crNumber = colour;
}

// Starts at the head of the list whatever segment is asked for; CSourceView overrides it with a
// search and a cache.
POSITION CScribeView::GetTopPosition(int)
{
    return GetSegList().GetHeadPosition();
}
