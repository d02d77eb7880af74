// The concordance panes: their lists, fonts, code pages and score column.
#include "concordancepanes.h"

#include "substdoc.h"
#include "textcore/cpcatalogue.h"
#include "views/appcolours.h"

// The base class is abstract (IsSourceSide is pure), so it gets run-time type information only.
// The two panes need DYNCREATE because the bar's splitter makes them from their run-time class.
IMPLEMENT_DYNAMIC(CConPaneView, CHitPaneView)
IMPLEMENT_DYNCREATE(CConSrcView, CConPaneView)
IMPLEMENT_DYNCREATE(CConTranView, CConPaneView)

BEGIN_MESSAGE_MAP(CConPaneView, CHitPaneView)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Items of the application's colour table.
constexpr int kConFullMatchColour = 17;
constexpr int kConFuzzyMatchColour = 18;

COLORREF ConAppColour(int nItem)
{
    CAppColours* pColours = GetAppColours();
    return pColours != NULL ? pColours->m_aColours[nItem] : CAppColours::DefaultColour(nItem);
}

// GetSegList returns a reference, so a pane without an editor document needs a list that outlives
// the call. Both panes share this one; nothing may be added to it.
CUndoSegList& EmptyConList()
{
    static CUndoSegList empty;
    return empty;
}

} // namespace

CSubstDoc* CConPaneView::GetEditorDoc()
{
    return dynamic_cast<CSubstDoc*>(GetDocument());
}

void CConPaneView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    // The low 16 bits name the view types to refresh, and 0 means all of them. A hint of 256
    // refreshes the source pane, while the translation pane returns here because 256 & 512 is 0.
    const long mask = (long)(lHint & 0xFFFF);
    if (mask != 0 && (mask & GetViewType()) == 0)
        return;
    // GetNumSegments returns this stored count, so a change to the hit lists shows there only
    // after an update.
    m_nNumSegs = RefreshList();
}

// Prefers the document's font for this side when it has a face name. Otherwise m_lfFallback is
// rebuilt on each call, so a reference to it must not be kept as a snapshot.
LOGFONTA& CConPaneView::GetLogFont()
{
    CSubstDoc* pDoc = GetEditorDoc();
    if (pDoc == NULL)
        return m_lfFallback;
    LOGFONTA& own = IsSourceSide() ? pDoc->m_lfSource : pDoc->m_lfTran;
    if (own.lfFaceName[0] != 0)
        return own;
    m_lfFallback = pDoc->m_lfDefault;
    InitCodePageTable();
    // The table ends at the entry without a description. A code page that is not listed keeps the
    // default font's character set.
    for (CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; e++)
        if (e->uiCodePage == GetCodePage()) {
            m_lfFallback.lfCharSet = e->bGDICharset;
            break;
        }
    return m_lfFallback;
}

DWORD CConPaneView::GetCodePage()
{
    CSubstDoc* pDoc = GetEditorDoc();
    if (pDoc == NULL)
        return 0;
    return (DWORD)(IsSourceSide() ? pDoc->m_nSourceCP : pDoc->m_nTargetCP);
}

CString CConPaneView::GetLC()
{
    CSubstDoc* pDoc = GetEditorDoc();
    if (pDoc == NULL)
        return CString();
    return IsSourceSide() ? pDoc->m_strSourceLang : pDoc->m_strTargetLang;
}

BOOL CConPaneView::ShowsSearchedLanguage() const
{
    // Both operands are 0 or 1. For the translation pane after a translation search this is 0 ==
    // 0, hence TRUE.
    return IsSourceSide() == (m_nSearchSide == SEARCHED_SOURCE);
}

int CConPaneView::GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int)
{
    if (!ShowsSearchedLanguage()) {
        if (pColour != NULL)
            *pColour = ::GetSysColor(COLOR_3DFACE);
        if (pScore != NULL)
            *pScore = 0.0;
        return 0;
    }
    CSubstDoc* pDoc = GetEditorDoc();
    double score = 0.0;
    // A number outside the score array keeps 0.0 and so takes the fuzzy colour.
    if (pDoc != NULL && nSeg >= 0 && nSeg <= pDoc->m_ConScores.GetUpperBound())
        score = pDoc->m_ConScores[nSeg];
    if (pColour != NULL)
        *pColour = ConAppColour(score >= 100.0 ? kConFullMatchColour : kConFuzzyMatchColour);
    if (pScore != NULL)
        *pScore = score;
    return 1;
}

void CConPaneView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The pane lives in a bar outside the frame's panes: a click must
    // bring the keyboard to it before the selection starts.
    SetFocus();
    CHitPaneView::OnLButtonDown(nFlags, point);
}

CUndoSegList& CConSrcView::GetSegList()
{
    CSubstDoc* pDoc = GetEditorDoc();
    return pDoc != NULL ? pDoc->m_ConSrcList : EmptyConList();
}

CUndoSegList& CConTranView::GetSegList()
{
    CSubstDoc* pDoc = GetEditorDoc();
    return pDoc != NULL ? pDoc->m_ConTranList : EmptyConList();
}
