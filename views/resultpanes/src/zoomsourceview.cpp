// CZoomSourceView and its two difference panes: one segment shown line by
// line, scrolled by lines, in the source font.
#include "views/resultpanes.h"

#include "document/k63substdoc.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZoomSourceView, CSourceView)
IMPLEMENT_DYNCREATE(CZoomSourceView1, CZoomSourceView)
IMPLEMENT_DYNCREATE(CZoomSourceView2, CZoomSourceView)

BEGIN_MESSAGE_MAP(CZoomSourceView, CSourceView)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

bool ControlHeld()
{
    return (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

} // namespace

CZoomSourceView::CZoomSourceView()
{
    // One segment (the difference lists hold segment 1), no number
    // column, scrolled by lines from the first.
    m_bSingleSegment = TRUE;
    m_bLineScroll = TRUE;
    m_nLineSegment = 1;
    m_nFirstLine = 1;
    m_bAlignHeights = FALSE;
}

void CZoomSourceView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    const long mask = (long)(lHint & 0xFFFF);
    if (mask != 0 && (mask & GetViewType()) == 0)
        return;
    if (mask == 0 && pHint != NULL) {
        // An edit elsewhere names an item of another list; the pane only
        // repaints what it shows.
        RemoveCachedPositions();
        if (GetSafeHwnd() != NULL)
            Invalidate(TRUE);
        return;
    }
    CSourceView::OnUpdate(pSender, lHint, pHint);
}

void CZoomSourceView::OnDraw(CDC* pDC)
{
    CSourceView::OnDraw(pDC);
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !pDoc->m_bDocReady || m_bPrinting || m_nLineHeight == 0)
        return;
    CRect rect;
    GetSegSize(m_nLineSegment, &rect, pDC);
    m_nZoomLines = std::max(rect.bottom / m_nLineHeight, 1);
    int nMin = 0, nMax = 0;
    GetScrollRange(SB_VERT, &nMin, &nMax);
    if (nMin != 1 || nMax != m_nZoomLines)
        SetScrollRange(SB_VERT, 1, m_nZoomLines, TRUE);
}

int CZoomSourceView::GetNumSegments()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (int)pDoc->CalcNumSegments(GetSegList(), NULL) : 0;
}

CUndoSegList& CZoomSourceView::GetSegList()
{
    return CSourceView::GetSegList();
}

void CZoomSourceView::ClearSelection(int)
{
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;
    m_ptSelStart = m_ptSelEnd = CPoint(0, 0);
    m_nSelFirstSeg = m_nSelLastSeg = 0;
}

void CZoomSourceView::ForgetPositions()
{
    ClearSelection(FALSE);
    m_posCaret = NULL;
    m_nCaretOffset = 0;
    m_posPrevCaret = NULL;
    m_nPrevCaretOffset = 0;
    m_bMouseSelect = FALSE;
    m_posTop = NULL;
    m_nTopSegment = -1;
    m_nFirstLine = 1;
    RemoveCachedPositions();
    if (GetSafeHwnd() != NULL)
        SetScrollPos(SB_VERT, 1, TRUE);
}

void CZoomSourceView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_CONTROL || nChar == VK_SHIFT)
        return;
    CSourceView::OnKeyDown(nChar, nRepCnt, nFlags);
    if (!ControlHeld())
        return;
    if (nChar == VK_HOME) {
        m_nFirstLine = 1;
        SetScrollPos(SB_VERT, m_nFirstLine, TRUE);
    } else if (nChar == VK_END && m_nLineHeight > 0) {
        // The last page of lines; a text shorter than the pane stays at
        // its first line. Before the first drawing the line height is 0
        // and the pane stays where it is.
        CRect client;
        GetClientRect(client);
        m_nFirstLine = std::max(m_nZoomLines - client.Height() / m_nLineHeight + 1, 1);
        SetScrollPos(SB_VERT, m_nFirstLine, TRUE);
    }
    ClearSelection(FALSE);
    Invalidate(TRUE);
}

CUndoSegList& CZoomSourceView1::GetSegList()
{
    static CUndoSegList empty;
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_DiffList1 : empty;
}

CUndoSegList& CZoomSourceView2::GetSegList()
{
    static CUndoSegList empty;
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_DiffList2 : empty;
}
