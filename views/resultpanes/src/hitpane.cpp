// The common side of the hit panes: target font and code page, no lock
// colouring, and positions that never outlive a refilled list.
#include "views/resultpanes.h"

#include "document/k63substdoc.h"
#include "textcore/cpcatalogue.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CHitPaneView, CSourceView)

CHitPaneView::CHitPaneView() : m_lfFallback{}
{
    // Hit panes scroll alone: no row alignment with the segment views.
    m_bAlignHeights = FALSE;
}

CUndoSegDataArr* CHitPaneView::GetSegDataArray()
{
    // Hit k is no document segment: its text is never coloured as locked.
    return NULL;
}

LOGFONTA& CHitPaneView::GetLogFont()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return m_lfFallback;
    if (pDoc->m_lfTran.lfFaceName[0] != 0)
        return pDoc->m_lfTran;
    m_lfFallback = pDoc->m_lfDefault;
    InitCodePageTable();
    for (CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; e++)
        if (e->uiCodePage == GetCodePage()) {
            m_lfFallback.lfCharSet = e->bGDICharset;
            break;
        }
    return m_lfFallback;
}

DWORD CHitPaneView::GetCodePage()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (DWORD)pDoc->m_nTargetCP : 0;
}

CString CHitPaneView::GetLC()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_strTargetLang : CString();
}

BOOL CHitPaneView::IsInList(POSITION pos)
{
    CUndoSegList& list = GetSegList();
    for (POSITION walk = list.GetHeadPosition(); walk != NULL; list.GetNext(walk))
        if (walk == pos)
            return TRUE;
    return FALSE;
}

void CHitPaneView::ForgetPositions()
{
    m_posCaret = NULL;
    m_nCaretOffset = 0;
    m_posPrevCaret = NULL;
    m_nPrevCaretOffset = 0;
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;
    m_bMouseSelect = FALSE;
    m_posTop = NULL;
    m_nTopSegment = -1;
    m_nLineSegment = 0;
    m_bLineScroll = FALSE;
    m_nFirstLine = 1;
    RemoveCachedPositions();
}

BOOL CHitPaneView::DropStalePositions()
{
    // The list is emptied and refilled by lookups: a caret or selection
    // that points elsewhere would be read while painting.
    const bool stale = (m_posCaret != NULL && !IsInList(m_posCaret)) ||
                       (m_posSelStart != NULL && !IsInList(m_posSelStart)) ||
                       (m_posSelEnd != NULL && !IsInList(m_posSelEnd)) ||
                       (m_posPrevCaret != NULL && !IsInList(m_posPrevCaret));
    if (stale) {
        ForgetPositions();
        return TRUE;
    }
    // A new item may sit where an old one was: keep offsets inside it.
    CUndoSegList& list = GetSegList();
    auto clamp = [&](POSITION pos, int& offset) {
        if (pos != NULL)
            offset = std::min(std::max(offset, 0), list.GetAt(pos).m_strText.GetLength());
    };
    clamp(m_posCaret, m_nCaretOffset);
    clamp(m_posSelStart, m_nSelStart);
    clamp(m_posSelEnd, m_nSelEnd);
    clamp(m_posPrevCaret, m_nPrevCaretOffset);
    return FALSE;
}

int CHitPaneView::RefreshList()
{
    const BOOL stale = DropStalePositions();
    m_posTop = NULL;
    m_nTopSegment = -1;
    RemoveCachedPositions();
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
    CK63SubstDoc* pDoc = GetSubstDoc();
    const int count = pDoc != NULL ? (int)pDoc->CalcNumSegments(GetSegList(), NULL) : 0;
    if (GetSafeHwnd() != NULL) {
        SetScrollRange(SB_VERT, 1, std::max(count, 1), TRUE);
        if (stale)
            SetScrollPos(SB_VERT, 1, TRUE);
    }
    return count;
}
