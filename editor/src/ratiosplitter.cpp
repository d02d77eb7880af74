/*
 * Keeps the split proportional while the window changes size, and swaps the view in a pane without
 * losing its document. Each size message other than minimizing rescales the first row or column
 * from the last recorded size to the present one, before the base class lays out the panes. The
 * recorded size is the shared state: code that splits anew must reset it, or the next scaling
 * starts from an outdated total. The inner splitter adds the forwarding of wheel messages to its
 * active source view.
 */
#include "ratiosplitter.h"

#include <algorithm>

#include "afxui/afxwin.h"
#include "views/sourceview.h"

IMPLEMENT_DYNAMIC(CRatioSplitterWnd, CSplitterWnd)
IMPLEMENT_DYNAMIC(CPaneSplitterWnd, CRatioSplitterWnd)

BEGIN_MESSAGE_MAP(CRatioSplitterWnd, CSplitterWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPaneSplitterWnd, CRatioSplitterWnd)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

int CRatioSplitterWnd::ScaledFirstSize(int cur, int oldTotal, int newTotal)
{
    // The product is taken in 64 bits so that large sizes cannot overflow. For example, 200 of 400
    // becomes 300 of 600.
    const long long scaled = oldTotal > 0 ? static_cast<long long>(cur) * newTotal / oldTotal : cur;
    int size = static_cast<int>(std::min<long long>(scaled, newTotal - kEdgeMargin));
    // The lower bound is applied last and so wins in a small window: 200 of 400 scaled to 80 gives
    // 40, is cut to 30, then raised to 50.
    return std::max(size, kEdgeMargin);
}

void CRatioSplitterWnd::OnSize(UINT nType, int, int)
{
    // A minimized window has no useful size; scaling to it would squeeze the first pane to the
    // margin and lose the ratio.
    if (nType != SIZE_MINIMIZED)
        ScaleToWindow();
    CRect client;
    GetClientRect(&client);
    CSplitterWnd::OnSize(nType, client.Width(), client.Height());
}

void CRatioSplitterWnd::ScaleToWindow()
{
    // The window's own size: a size message may be older than the window.
    CRect client;
    GetClientRect(&client);
    const int cx = client.Width();
    const int cy = client.Height();
    if (GetRowCount() == 0 || GetColumnCount() == 0)
        return;
    int cur = 0, minimum = 0;
    // With one column the rows are scaled, otherwise only the columns. A last size of 0 means
    // nothing has been recorded yet, so the first call just records.
    if (GetColumnCount() == 1) {
        if (m_nLastHeight > 0) {
            GetRowInfo(0, cur, minimum);
            SetRowInfo(0, ScaledFirstSize(cur, m_nLastHeight, cy), minimum);
        }
    } else if (m_nLastWidth > 0) {
        GetColumnInfo(0, cur, minimum);
        SetColumnInfo(0, ScaledFirstSize(cur, m_nLastWidth, cx), minimum);
    }
    m_nLastWidth = cx;
    m_nLastHeight = cy;
}

BOOL CRatioSplitterWnd::ReplaceView(int row, int col, CRuntimeClass* pViewClass, SIZE size)
{
    CWnd* pOld = GetPane(row, col);
    if (pOld != NULL && pOld->GetRuntimeClass() == pViewClass)
        return FALSE;
    CView* pOldView = dynamic_cast<CView*>(pOld);
    CDocument* pDoc = pOldView != NULL ? pOldView->GetDocument() : NULL;
    CFrameWnd* pFrame = GetParentFrame();
    // Asked before DeleteView, after which pOldView no longer points to a live view.
    const BOOL bWasActive = pFrame != NULL && pOldView != NULL && pFrame->GetActiveView() == pOldView;
    if (pOld != NULL) {
        // The document outlives the only view it may have for a moment.
        const BOOL bAutoDelete = pDoc != NULL ? pDoc->m_bAutoDelete : FALSE;
        if (pDoc != NULL)
            pDoc->m_bAutoDelete = FALSE;
        DeleteView(row, col);
        if (pDoc != NULL)
            pDoc->m_bAutoDelete = bAutoDelete;
    }
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pCurrentFrame = pFrame;
    if (!CreateView(row, col, pViewClass, size, &context))
        return FALSE;
    CView* pNew = dynamic_cast<CView*>(GetPane(row, col));
    if (pNew != NULL) {
        // Without a document there is nothing for the new view to show, so its initial update is
        // skipped.
        if (pDoc != NULL)
            pNew->OnInitialUpdate();
        if (bWasActive)
            pFrame->SetActiveView(pNew);
    }
    RecalcLayout();
    return TRUE;
}

BOOL CPaneSplitterWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    CSourceView* pPane = dynamic_cast<CSourceView*>(GetActivePane());
    // Only an active pane that is a CSourceView gets the wheel; otherwise FALSE reports the
    // message as not handled.
    if (pPane != NULL && static_cast<CWnd*>(pPane) != this)
        return static_cast<BOOL>(pPane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(pt.x, pt.y)));
    return FALSE;
}
