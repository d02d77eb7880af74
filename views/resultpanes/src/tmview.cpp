// CTMView: the memory hits of the looked-up segment, numbered by hit and
// coloured by score; moving the caret to another hit selects it and lets
// the document compare its source with the segment's.
#include "views/resultpanes.h"

#include "document/k63substdoc.h"
#include "resultpanes_ids.h"
#include "views/appcolours.h"

IMPLEMENT_DYNCREATE(CTMView, CHitPaneView)

BEGIN_MESSAGE_MAP(CTMView, CHitPaneView)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// Items of the application's colour table.
constexpr int COLOUR_FULL_MATCH = 17;
constexpr int COLOUR_FUZZY_MATCH = 18;
constexpr int COLOUR_MT_MATCH = 30;

COLORREF AppColour(int nItem)
{
    CAppColours* pColours = GetAppColours();
    return pColours != NULL ? pColours->m_aColours[nItem] : CAppColours::DefaultColour(nItem);
}

} // namespace

CTMView::CTMView() : m_nNumSegs(0)
{
}

void CTMView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    const long mask = (long)(lHint & 0xFFFF);
    if (mask != 0 && (mask & GetViewType()) == 0)
        return;
    m_nNumSegs = RefreshList();
}

int CTMView::GetNumSegments()
{
    return m_nNumSegs;
}

CUndoSegList& CTMView::GetSegList()
{
    static CUndoSegList empty;
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_TMHitList : empty;
}

void CTMView::OnSetCaret(int bCancelIME)
{
    // A lookup places the caret before it tells the panes of its new hits.
    if (DropStalePositions() && GetSafeHwnd() != NULL)
        SetScrollPos(SB_VERT, 1, TRUE);
    CSourceView::OnSetCaret(bCancelIME);
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    const long nHit = m_posCaret != NULL ? (long)GetSegList().GetAt(m_posCaret).m_nSegNum : -1;
    if (nHit == pDoc->m_nCurTMHit)
        return;
    pDoc->m_nCurTMHit = nHit;
    pDoc->GenerateDiff();
}

int CTMView::GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    double score = 0.0;
    DWORD colour = AppColour(COLOUR_FUZZY_MATCH);
    int shown = 1;
    if (pDoc != NULL && nSeg >= 0 && nSeg <= pDoc->m_TMHitArr.GetUpperBound()) {
        score = pDoc->m_TMHitArr.ElementAt(nSeg).m_dScore;
        if (score >= 100.0)
            colour = AppColour(COLOUR_FULL_MATCH);
        else if (score == 0.0) {
            colour = AppColour(COLOUR_MT_MATCH);
            shown = 0;
        }
    }
    if (pColour != NULL)
        *pColour = colour;
    if (pScore != NULL)
        *pScore = score;
    return shown;
}

void CTMView::OnContextMenu(CWnd*, CPoint point)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    // A machine translation offers no source to compare.
    if (pDoc != NULL && pDoc->m_TMHitArr.GetUpperBound() >= 1 && pDoc->m_TMHitArr.ElementAt(1).m_dScore == 0.0)
        return;
    CPoint client = point;
    ScreenToClient(&client);
    OnLRButtonDown(0, client);
    OnLRButtonUp(0, client);
    OnSetCaret(0);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(this);
    CMenu menu;
    if (!menu.LoadMenu(IDR_TMVIEW_POPUP))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(0))
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}
