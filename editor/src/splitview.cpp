/*
 * Hosts a splitter that fills the view and holds two panes, source at (0,0) and translation either
 * below or beside it. CreateSplitter has to run first; until then the translation pane is NULL and
 * SetOrientation does nothing. The stored orientation tells where the translation pane is, so it
 * must change together with the splitter's layout. Drawing is left to the panes, while the
 * printing calls are passed on to both, source first.
 */
#include "splitview.h"

#include "afxui/afxwin.h"
#include "panes.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CSplitView, CView)

BEGIN_MESSAGE_MAP(CSplitView, CView)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CSplitView::CreateSplitter(CCreateContext* pContext)
{
    CRect rect;
    GetClientRect(&rect);
    // Room for two rows and two columns is needed for either orientation, though only one of them
    // is ever split at a time.
    if (!m_wndSplitter.Create(this, 2, 2, CSize(1, 1), pContext, WS_CHILD | WS_VISIBLE, IDW_PANE_SPLITTER))
        return FALSE;
    m_wndSplitter.m_pOwnerView = this;
    m_wndSplitter.SetActivePane(0, 0);
    m_wndSplitter.MoveWindow(0, 0, rect.Width(), rect.Height());
    if (!m_wndSplitter.SplitRow(rect.Height() / 2))
        return FALSE;
    const CSize half(rect.Width(), rect.Height() / 2);
    // ReplaceView does nothing where the pane already is of the wanted class, so both places can
    // be set without asking first.
    m_wndSplitter.ReplaceView(0, 0, EditorPaneClasses().pSource, half);
    m_wndSplitter.ReplaceView(1, 0, EditorPaneClasses().pTranslation, half);
    m_nOrientation = kStacked;
    return TRUE;
}

CView* CSplitView::GetSourcePane() const
{
    return dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0));
}

CView* CSplitView::GetTranslationPane() const
{
    if (m_wndSplitter.m_hWnd == NULL)
        return NULL;
    return m_nOrientation == kSideBySide ? dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 1))
                                         : dynamic_cast<CView*>(m_wndSplitter.GetPane(1, 0));
}

void CSplitView::SetOrientation(int nOrientation)
{
    if (nOrientation == m_nOrientation || m_wndSplitter.m_hWnd == NULL)
        return;
    CRect rect;
    GetClientRect(&rect);
    if (nOrientation == kStacked) {
        // The old split goes before the new one is made, or the splitter would end up with four
        // panes. Making the source pane active each time keeps the pane being deleted from being
        // the active one.
        while (m_wndSplitter.GetColumnCount() > 1) {
            m_wndSplitter.SetActivePane(0, 0);
            m_wndSplitter.DeleteColumn(1);
        }
        m_wndSplitter.SetActivePane(0, 0);
        m_wndSplitter.SplitRow(rect.Height() / 2);
        m_wndSplitter.ReplaceView(1, 0, EditorPaneClasses().pTranslation, CSize(rect.Width(), rect.Height() / 2));
    } else {
        while (m_wndSplitter.GetRowCount() > 1) {
            m_wndSplitter.SetActivePane(0, 0);
            m_wndSplitter.DeleteRow(1);
        }
        m_wndSplitter.SetActivePane(0, 0);
        m_wndSplitter.SplitColumn(rect.Width() / 2);
        m_wndSplitter.ReplaceView(0, 1, EditorPaneClasses().pTranslation, CSize(rect.Width() / 2, rect.Height()));
    }
    // Set before GetTranslationPane is called below, as that looks in the row or the column by
    // this value.
    m_nOrientation = nOrientation;
    // A pane made by the split has had no initial update yet.
    if (CView* pTran = GetTranslationPane())
        if (pTran->GetDocument() != NULL)
            pTran->OnInitialUpdate();
    // The new halves belong to this size. Split at 400 of 800, a later width of 1000 then scales
    // to 500; an older recorded width would give a wrong share.
    m_wndSplitter.m_nLastWidth = rect.Width();
    m_wndSplitter.m_nLastHeight = rect.Height();
}

// CView requires an OnDraw, but the splitter covers this view and the panes draw themselves.
void CSplitView::OnDraw(CDC*)
{
}

// Only the low 16 bits decide: hint 0 or 0x10000 reaches the base class, hint 5 is ignored here.
void CSplitView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The panes answer the document's own hints themselves.
    if ((lHint & 0xFFFF) == 0)
        CView::OnUpdate(pSender, lHint, pHint);
}

void CSplitView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The window's own size, not the message's: a size message may arrive
    // after the window has been sized again.
    CRect client;
    GetClientRect(&client);
    if (m_wndSplitter.m_hWnd != NULL)
        m_wndSplitter.MoveWindow(0, 0, client.Width(), client.Height());
}

// TRUE reports the background as erased; erasing under the splitter would only cause flicker.
BOOL CSplitView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BOOL CSplitView::OnPreparePrinting(CPrintInfo* pInfo)
{
    CView* pSource = GetSourcePane();
    CView* pTran = GetTranslationPane();
    // Both panes prepare the same CPrintInfo, the translation pane after the source pane. A
    // missing pane or the first refusal ends the preparation.
    return pSource != NULL && pTran != NULL && pSource->OnPreparePrinting(pInfo) && pTran->OnPreparePrinting(pInfo);
}

void CSplitView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_bPrinting = 1;
    if (CView* pSource = GetSourcePane())
        pSource->OnBeginPrinting(pDC, pInfo);
    if (CView* pTran = GetTranslationPane())
        pTran->OnBeginPrinting(pDC, pInfo);
}

void CSplitView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (CView* pSource = GetSourcePane())
        pSource->OnEndPrinting(pDC, pInfo);
    if (CView* pTran = GetTranslationPane())
        pTran->OnEndPrinting(pDC, pInfo);
    // Cleared only when both panes have finished, so the flag spans the whole job.
    m_bPrinting = 0;
}
